#include "sim/delivery_probe.h"

#include "platform/time.h"

namespace {

// The volumes of the delivery cycle; the ground's other volumes (camera, keeper, pads) are not
// part of a delivery's story.
bool IsCycleVolume(const std::string& tag) {
    return tag.rfind("Point", 0) == 0 || tag == "Trigger" || tag == "Late" || tag == "wickets";
}

}  // namespace

void DeliveryProbe::OnCollisionEnter(engine::SceneObject& other) {
    if (bounced || !other.CompareTag("FirstTarget")) return;
    bounced = true;
    bounceTime = time().timeAsDouble();
    bouncePoint = object().position();
}

void DeliveryProbe::OnTriggerEnter(engine::SceneObject& other) {
    if (!bounced || !IsCycleVolume(other.tag())) return;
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
