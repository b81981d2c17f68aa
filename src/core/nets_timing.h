#pragma once
// Batting in the practice nets: the nets have no scoring volumes, so the ball's way down them is
// measured against the match's zone boundaries (the same distances from the stumps), step by
// step, into the same timing record a match ball keeps. A press on a hit button takes the zone
// the ball was in at the press's own moment, so the timing readout says how it would have gone
// in a match. Only drawn: the nets score nothing.
#include <utility>
#include <vector>

#include "core/delivery_timing.h"
#include "platform/physics.h"
#include "platform/scene.h"

class NetsTiming : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;

    // The ball bowled at the batter; held (parented) until the release.
    engine::Rigidbody* ball = nullptr;
    // Zones in the order the ball meets them, each entered as the ball comes nearer than its far edge.
    std::vector<std::pair<Point, float>> zonesFarZ;
    // Where the ball reaches the stumps: the end of the approach.
    float stumpsZ = 0.0f;

    void FixedUpdate() override;
    // A hit button: the first press of a ball counts.
    void Press();

    DeliveryTiming timing;
    Point zone = Point::Zero;
    // Balls released so far: `timing` is the record of the latest of them.
    int releases() const { return releases_; }

private:
    int releases_ = 0;
    bool released_ = false;
    bool pressed_ = false;
    std::size_t next_ = 0;
};
