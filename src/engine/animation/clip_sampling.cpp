#include "engine/animation/clip_sampling.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Whole loops handled one by one are bounded, so an absurd frame step cannot stall a frame.
constexpr int kMaxWholeLoops = 1000;

Quat RotationAt(const JointTrack& track, float seconds) {
    return track.eulerAngles.empty() ? Quat(1.0f, 0.0f, 0.0f, 0.0f)
                                     : EulerToQuat(SampleKeys(track.eulerAngles, seconds));
}

// The motion from `from` to `to`, seen from the root's own frame at `from`: that is the frame
// the object is in when the step begins.
RootMotionDelta Segment(const JointTrack& track, float from, float to) {
    RootMotionDelta d;
    Quat start = RotationAt(track, from);
    if (!track.position.empty())
        d.position =
            glm::inverse(start) * (SampleKeys(track.position, to) - SampleKeys(track.position, from));
    if (!track.eulerAngles.empty()) d.rotation = glm::normalize(glm::inverse(start) * RotationAt(track, to));
    return d;
}

// Chains a later step onto a total; the step is expressed in the frame the total ends in.
void Append(RootMotionDelta& total, const RootMotionDelta& step) {
    total.position += total.rotation * step.position;
    total.rotation = glm::normalize(total.rotation * step.rotation);
}

// The key a time strictly inside the list's range starts its span at, as the search finds it.
size_t SpanStart(const std::vector<Keyframe>& keys, float seconds) {
    auto next = std::upper_bound(keys.begin(), keys.end(), seconds,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<size_t>(next - keys.begin()) - 1;
}
}  // namespace

Vec3 SampleKeys(const std::vector<Keyframe>& keys, float seconds) {
    if (keys.empty()) return Vec3(0.0f);
    // NaN passes neither end test below and would send the search past the last key.
    if (std::isnan(seconds) || seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    size_t i = SpanStart(keys, seconds);
    return KeyBetween(keys[i], keys[i + 1], seconds);
}

KeyCursor CursorFor(const std::vector<Keyframe>& keys) {
    KeyCursor cursor;
    // A time that is not a number has no place in an order, and the search may step past it.
    cursor.ordered =
        std::none_of(keys.begin(), keys.end(), [](const Keyframe& k) { return std::isnan(k.time); }) &&
        std::is_sorted(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    return cursor;
}

Vec3 SampleKeysFromSearch(const std::vector<Keyframe>& keys, float seconds, KeyCursor& cursor) {
    if (!cursor.ordered || keys.empty()) return SampleKeys(keys, seconds);
    if (std::isnan(seconds) || seconds <= keys.front().time) return keys.front().value;
    if (seconds >= keys.back().time) return keys.back().value;
    cursor.key = SpanStart(keys, seconds);
    return KeyBetween(keys[cursor.key], keys[cursor.key + 1], seconds);
}

float ClipSeconds(const AnimationClip& clip, double normalizedTime) {
    // A position that is not a number (a NaN or infinite speed upstream) plays the clip's start.
    if (!std::isfinite(normalizedTime)) return 0.0f;
    double t = normalizedTime;
    if (clip.loop)
        t -= std::floor(t);
    else
        t = std::clamp(t, 0.0, 1.0);
    return static_cast<float>(t * clip.length);
}

RootMotionDelta RootMotionBetween(const AnimationClip& clip, const JointTrack& root, double fromNormalized,
                                  double toNormalized) {
    // No motion can be read between positions that are not numbers.
    if (!std::isfinite(fromNormalized) || !std::isfinite(toNormalized)) return {};
    if (toNormalized < fromNormalized) {
        // Played backwards: the forward motion over the same stretch, undone.
        RootMotionDelta forward = RootMotionBetween(clip, root, toNormalized, fromNormalized);
        Quat back = glm::inverse(forward.rotation);
        return {back * -forward.position, back};
    }
    const float length = clip.length;
    if (!clip.loop) {
        double a = std::clamp(fromNormalized, 0.0, 1.0), b = std::clamp(toNormalized, 0.0, 1.0);
        return Segment(root, static_cast<float>(a * length), static_cast<float>(b * length));
    }
    double loopA = std::floor(fromNormalized), loopB = std::floor(toNormalized);
    float a = static_cast<float>((fromNormalized - loopA) * length);
    float b = static_cast<float>((toNormalized - loopB) * length);
    if (loopA == loopB) return Segment(root, a, b);
    RootMotionDelta total = Segment(root, a, length);
    RootMotionDelta whole = Segment(root, 0.0f, length);
    int loops = static_cast<int>(std::min(loopB - loopA - 1.0, static_cast<double>(kMaxWholeLoops)));
    for (int i = 0; i < loops; ++i) Append(total, whole);
    Append(total, Segment(root, 0.0f, b));
    return total;
}

}  // namespace engine
