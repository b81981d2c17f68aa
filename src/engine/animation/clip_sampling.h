#pragma once
// Reading a clip: key interpolation, playback position to clip seconds, root motion.
#include <vector>

#include "platform/animation.h"

namespace engine {

// Linear between keys, held before the first and after the last (and at the first for NaN); zero
// for no keys. Safe for any time.
Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds);

// Where the last sample of one key list fell, so playback moving on a little finds its keys
// without a search. Only keys in time order may use it; for others it stands aside.
struct KeyCursor {
    size_t key = 0;
    bool ordered = false;
};

// The key list's cursor, ready for its first sample.
KeyCursor CursorFor(const std::vector<Keyframe>& keys);

// Between `prev` and the key after it, for a time inside their span.
inline Vec3 KeyBetween(const Keyframe& prev, const Keyframe& next, float seconds) {
    float span = next.time - prev.time;
    float f = span > 0.0f ? (seconds - prev.time) / span : 1.0f;
    return glm::mix(prev.value, next.value, f);
}

// SampleKeys, searching afresh and leaving the cursor where the sample fell.
Vec3 SampleKeysFromSearch(const std::vector<Keyframe>& keys, float seconds, KeyCursor& cursor);

// SampleKeys, bit for bit, starting from the cursor and leaving it where this sample fell.
inline Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds, KeyCursor& cursor) {
    // Strictly inside a span of keys in order: past the first key and before the last, so the
    // ends' held values do not apply, and the search would find this same span.
    const size_t i = cursor.key;
    if (cursor.ordered && i + 1 < keys.size() && keys[i].time < seconds && seconds < keys[i + 1].time)
        return KeyBetween(keys[i], keys[i + 1], seconds);
    return SampleKeysFromSearch(keys, seconds, cursor);
}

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
