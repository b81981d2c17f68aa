#pragma once
// Where things stand on the match ground. Units are about 4 to the metre; the batter's stumps
// stand on z = 0 and the bowler runs in from +z.
#include <array>
#include <string_view>

#include "platform/maths.h"

namespace scenes::layout {

using engine::Vec3;

// The second leg's push, 100 x (d + 15 up) for one 0.02 s step, gives the ball a velocity of
// (2/m)(d + 15 up). It passes through the aimed point exactly when (2/m)^2 = -g/30, m/2 seconds
// after the bounce: a mass of 1.2 and a gravity of -120/m^2 give 0.6 s from bounce to stumps.
constexpr float kBallMass = 1.2f;
constexpr float kGravity = -120.0f / (kBallMass * kBallMass);
constexpr float kBallRadius = 0.2f;
// Height of the first leg's arc above the release point.
constexpr float kArcHeight = 1.0f;
// The fast ball of each over plays this much quicker than the others.
constexpr float kFastBallScale = 1.4f;

constexpr float kBowlerZ = 74.0f;
// The batter takes guard on the leg side of the stumps, facing the off side (+x), his front
// shoulder to the bowler: far enough across that a ball bowling him passes his front leg and
// pads, however far his stroke carries them toward the line.
constexpr Vec3 kBatterPosition{-1.6f, 0.0f, 1.2f};
constexpr float kPitchSpotZ = 16.0f;
constexpr std::array<float, 4> kPitchSpotX{-0.9f, -0.3f, 0.3f, 0.9f};
constexpr std::array<float, 3> kStumpAimX{-0.4f, 0.0f, 0.4f};
constexpr std::array<float, 3> kStumpAimY{0.9f, 1.8f, 2.6f};

constexpr float kStumpHeight = 2.84f;
constexpr float kStumpRadius = 0.08f;
constexpr float kStumpSpacing = 0.38f;

// Scoring zones as slabs across the approach (z from near to far). After the bounce the ball
// covers them at a steady speed along z, so each slab is a window of time: about 70 to 85 ms each
// for 1, 2, 3 and 4 and 95 ms for 6 at time scale 1, then the zero zone up to the stumps.
struct Zone {
    const char* tag;
    float nearZ;
    float farZ;
};
constexpr std::array<Zone, 6> kZones{{
    {"Point1", 12.25f, 13.95f},
    {"Point2", 10.0f, 12.25f},
    {"Point3", 7.95f, 10.0f},
    {"Point4", 5.85f, 7.95f},
    {"Point6", 3.4f, 5.85f},
    {"Point0", 1.6f, 3.4f},
}};
// The batter swings by himself at "Trigger" if the player has not, and freezes at "Late" if
// nothing was pressed. "Late" stands just before the stumps, so the unpressed swing has lifted
// the bat and is caught there, plainly too late, as the ball goes through.
constexpr float kSwingZ = 3.25f;
constexpr float kLateZ = 1.8f;
constexpr float kWicketsFrontZ = 1.6f;
constexpr float kWicketsBackZ = -1.0f;

struct RunTarget {
    int runs;
    Vec3 position;
};
// A hit ball leaves toward its target at 250 x distance x 0.02 / m and flies on past it, so the
// targets stand fairly close: a single pushed along the ground, a four skimming out to the
// boundary, a six climbing over it.
constexpr std::array<RunTarget, 5> kRunTargets{{
    {1, {6.0f, 0.0f, 8.0f}},
    {2, {-12.0f, 1.0f, 14.0f}},
    {3, {18.0f, 2.0f, 22.0f}},
    {4, {-35.0f, 4.0f, 42.0f}},
    {6, {14.0f, 26.0f, 36.0f}},
}};

// The match camera follows the ball from behind and above, watching it: before the release it
// frames the bowler with the batter beyond; the release drops it 8 lower, to chase the ball down
// the pitch from above it. It stands off to the batter's side (-x) and high enough that, seen
// past the ball, the line of sight runs down onto the pitch in front of the stumps and clear of
// the batter and the keeper (who crouches on the other side): the ball is read against the pitch
// right up to the bat, and its run across the picture shows how far it has come.
constexpr Vec3 kCameraOffset{-16.0f, 12.0f, 34.0f};
// Where the ball waits in the bowler's hand before the first release: the opening view looks at it.
constexpr const char* kCameraAnchorName = "CameraAnchor";
// Where the camera chases a hit ball from.
constexpr Vec3 kHitFollowOffset{0.0f, 12.0f, 14.0f};

// The ball passes this zone before the batter's own swing point: there an unpressed batter's
// swing is set to run a little quicker as the ball arrives.
constexpr std::string_view kSwingSpeedZone = "Point3";
constexpr float kSwingSpeed = 1.25f;
// The pads, just in front of the stumps and inside the wickets volume: a ball braked here has
// already ended its delivery, and a hit ball has been sent off toward its target before it gets here.
constexpr float kPadsNearZ = 0.9f;
constexpr float kPadsFarZ = -0.3f;
// The keeper crouches back from the stumps on the batter's side (-x), where the match camera,
// standing off on that side, sees him beside the batter rather than through him, and where the
// line of sight past the ball, running across to the off side, never meets him; a ball that gets
// past them starts his take here.
constexpr Vec3 kKeeperPosition{-5.0f, 0.0f, -9.0f};
constexpr float kKeeperTakeNearZ = -1.5f;
constexpr float kKeeperTakeFarZ = -4.0f;
// The camera stops following a ball that reaches the rope, and stops watching it once it is over.
constexpr float kRopeRadius = 150.0f;
constexpr Vec3 kGroundCenter{0.0f, 0.0f, 30.0f};
// The non-striker's place at the bowler's end, and where each batter runs his runs: the lines
// along the pitch, and just over each popping crease, bat grounded.
constexpr Vec3 kNonStrikerPosition{3.0f, 0.0f, 71.0f};
constexpr float kStrikerLaneX = -2.4f;
constexpr float kNonStrikerLaneX = 3.0f;
constexpr float kRunEndNearZ = 2.5f;
constexpr float kRunEndFarZ = 73.5f;
// How far the non-striker backs up out of his crease as the ball is bowled.
constexpr float kBackingUpLength = 5.0f;
// The fielders stand under this object; the keeper's gloves show a taken ball here.
constexpr const char* kFieldersName = "WhiteTeam";
constexpr const char* kKeeperGlovesName = "BallInGloves";

}  // namespace scenes::layout
