#include "sim/delivery_probe.h"

#include "platform/time.h"

void DeliveryProbe::OnCollisionEnter(engine::SceneObject& other) {
    if (bounced || !other.CompareTag("FirstTarget")) return;
    bounced = true;
    bounceTime = time().timeAsDouble();
}

void DeliveryProbe::OnTriggerEnter(engine::SceneObject& other) {
    if (!bounced) return;
    entries.emplace_back(other.tag(), (time().timeAsDouble() - bounceTime) * 1000.0);
}

void DeliveryProbe::Reset() {
    bounced = false;
    bounceTime = 0.0;
    entries.clear();
}

bool DeliveryProbe::Entered(const std::string& tag) const {
    for (auto& e : entries)
        if (e.first == tag) return true;
    return false;
}
