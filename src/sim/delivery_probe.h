#pragma once
// Sits on the ball and notes, per delivery, when it bounced and which of the delivery cycle's
// volumes (zones, "Trigger", "Late", "wickets") it entered after.
#include <string>
#include <utility>
#include <vector>

#include "platform/scene.h"

class DeliveryProbe : public engine::Behaviour {
public:
    void OnCollisionEnter(engine::SceneObject& other) override;
    void OnTriggerEnter(engine::SceneObject& other) override;
    // A new delivery starts: forget the last one.
    void Reset();

    bool bounced = false;
    double bounceTime = 0.0;
    engine::Vec3 bouncePoint{0.0f};
    // Tag of each volume entered after the bounce, with milliseconds of scaled time since it.
    std::vector<std::pair<std::string, double>> entries;
    bool Entered(const std::string& tag) const;
};
