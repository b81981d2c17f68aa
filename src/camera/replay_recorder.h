#pragma once
// Records what the match draws during a delivery, the local pose of every tracked object (ball,
// stumps, both figures joint by joint, the fielders, the camera) each frame, into a ring sized for
// one delivery and allocated once, so a replay shows exactly what was seen and costs no physics.
// The delivery's result (from the match's results) closes the recording.
#include <vector>

#include "core/match_results.h"
#include "platform/maths.h"
#include "platform/render.h"
#include "platform/scene.h"

class ReplayRecorder : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    // 20 s of frames at 60 a second: far longer than a delivery from the tap to its result.
    static constexpr int kFrames = 1200;

    // Each object and everything below it is recorded. Set in the scene.
    std::vector<engine::SceneObject*> tracked;
    // The ball, whose first move marks the release.
    engine::SceneObject* ball = nullptr;
    // Drawn in some frames and not in others (the match ball, and the one a fielder picks up and
    // throws in its place): whether each was drawn is recorded and replayed too. Set in the scene.
    std::vector<engine::MeshRenderer*> switched;

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // A whole delivery is held, from its first frame to its result.
    bool HasReplay() const { return complete_ && count_ > 0; }
    // Frames held, the oldest 0.
    int frameCount() const { return count_; }
    int releaseFrame() const;
    // The scaled time of frame i.
    double FrameTime(int i) const { return times_[Slot(i)]; }
    // Where the ball was drawn in frame i (world position).
    engine::Vec3 BallPosition(int i) const { return ballPositions_[Slot(i)]; }
    // Poses every tracked object as it was drawn in frame i.
    void ApplyFrame(int i);
    // Keeps the poses drawn now, and puts them back: around a replay.
    void KeepLivePoses();
    void RestoreLivePoses();
    // Objects recorded.
    std::size_t objectCount() const { return objects_.size(); }
    // The most frames a delivery used so far; a delivery longer than the ring keeps its end.
    bool overflowed() const { return overflowed_; }

private:
    // The parent too: the ball leaves the bowler's hand at the release.
    struct Pose {
        engine::Vec3 position;
        engine::Quat rotation;
        engine::SceneObject* parent;
    };
    static Pose PoseOf(const engine::SceneObject* o) { return {o->localPosition(), o->localRotation(), o->parent()}; }
    static void Apply(engine::SceneObject* o, const Pose& pose);
    int Slot(int i) const { return (first_ + i) % kFrames; }
    void Collect(engine::SceneObject* object);

    std::vector<engine::SceneObject*> objects_;
    // kFrames rows of objects_.size() poses each, and one row of live poses.
    std::vector<Pose> poses_;
    std::vector<Pose> live_;
    std::vector<double> times_;
    std::vector<engine::Vec3> ballPositions_;
    std::vector<char> ballHeld_;
    // kFrames rows of switched.size() flags, and the live ones.
    std::vector<char> shown_;
    std::vector<char> liveShown_;
    int first_ = 0;
    int count_ = 0;
    bool recording_ = false;
    bool complete_ = false;
    bool overflowed_ = false;
    MatchResults::Subscription results_;
};
