#pragma once

// What a bowler's held ball did over one delivery, watched with the hand's reach on or off.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/maths.h"

struct HeldBall {
    std::vector<engine::Vec3> path;
    std::vector<float> palmGap;
    std::vector<size_t> trailPoints;  // left empty where the trail is not watched
    size_t releaseFrame = 0;
    size_t runUpFrames = 0;  // frames the drawn bowler ran in for, where watched
};

// The hand reaches the ball before the release, never moves it (bit for bit, since the same seed
// must give the same match with the hand on the ball or not), and draws no trail while held.
inline void ExpectTheHandHoldsTheBallWithoutMovingIt(const HeldBall& reached, const HeldBall& free) {
    ASSERT_EQ(reached.path.size(), free.path.size());
    for (size_t i = 0; i < reached.path.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(reached.path[i], free.path[i]);
        if (i < reached.releaseFrame) {
            EXPECT_LT(reached.palmGap[i], 1e-3f);
            EXPECT_GT(free.palmGap[i], 0.5f);
            if (i < reached.trailPoints.size()) {
                EXPECT_EQ(reached.trailPoints[i], 0u);
            }
        }
    }
}
