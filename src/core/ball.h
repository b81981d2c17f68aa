#pragma once
// The match ball: turns its passage through the tagged volumes along the approach into the
// delivery's zone, starts the second leg at the bounce, and sends a hit ball off or knocks the
// stumps over at the wickets.
#include <optional>
#include <vector>

#include "core/delivery_timing.h"
#include "core/point.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Ball : public engine::Behaviour {
public:
    Ball();
    void Start() override;
    void Update() override;
    void OnCollisionEnter(engine::SceneObject& other) override;
    void OnTriggerEnter(engine::SceneObject& other) override;

    void PlaySound(int soundIndex);
    void PlayCheerSound(int soundIndex);
    // Reports the out of a ball that knocked the stumps over unhit.
    void pushPoint();

    engine::AudioSource* audioSource = nullptr;
    engine::AudioSource* crowdAudioSource = nullptr;
    // Bounce, bat, stumps, then the crowd's cheer and groan; at least five.
    std::vector<engine::AudioClipPtr> audioClips;
    engine::Button* leftHitButton = nullptr;
    engine::Button* rightHitButton = nullptr;
    bool isHit = false;
    Point point = Point::Zero;
    // The stumps are down in this delivery: the result is an out whatever the ball meets next,
    // so no zone may change `point` until the next reset.
    bool stumpsDown = false;
    // This delivery's approach in game time: where the ball was at any moment, for the press.
    DeliveryTiming timing;
    // Where a hit ball was sent off toward its run target, this delivery; none before that.
    std::optional<engine::Vec3> departure;

private:
    void AtWickets();
    void KnockStumps();
    void ApplyZone(const std::string& tag);

    engine::Rigidbody* rb = nullptr;
};
