#pragma once
// Reading a clip: key interpolation, playback position to clip seconds, root motion.
#include <vector>

#include "platform/animation.h"

namespace engine {

// Linear between keys, held before the first and after the last (and at the first for NaN); zero
// for no keys. Safe for any time.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds);

// Clip seconds at a playback position: wrapped for a looping clip, clamped to the clip otherwise;
// the start for a position that is not finite.
float ClipSeconds(const AnimationClip& clip, double normalizedTime);

struct RootMotionDelta {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// How far the root track moves between two playback positions, counting every wrap of a
// looping clip (up to a bound); expressed in the object's own frame at the first position. None
// when either position is not finite.
RootMotionDelta RootMotionBetween(const AnimationClip& clip, const JointTrack& root, double fromNormalized,
                                  double toNormalized);

}  // namespace engine
