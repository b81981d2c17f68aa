/*
 * Keeps a delivery in a ring of kFrames frames, one row of poses per frame, for ReplayPlayer to
 * show again. Start lists the tracked objects with their descendants and sizes the storage;
 * LateUpdate fills a row each running frame until the Watch-stage result marks the delivery
 * complete. Playback calls KeepLivePoses first, then ApplyFrame for each frame shown, then
 * RestoreLivePoses: ApplyFrame overwrites the live scene, so the order matters.
 */
#include "camera/replay_recorder.h"

#include "core/static_manager.h"
#include "platform/time.h"

using namespace engine;

// A parent goes in before its children. An object's place in this list is its column in every pose
// row, so the list must not change once frames are recorded.
void ReplayRecorder::Collect(SceneObject* object) {
    if (!object) return;
    objects_.push_back(object);
    for (int i = 0; i < object->childCount(); ++i) Collect(object->Child(i));
}

void ReplayRecorder::Start() {
    for (SceneObject* o : tracked) Collect(o);
    // Everything the ring will ever hold, now: recording a frame allocates nothing.
    poses_.resize(objects_.size() * kFrames);
    live_.resize(objects_.size());
    times_.resize(kFrames);
    ballPositions_.resize(kFrames);
    ballHeld_.resize(kFrames);
    shown_.resize(switched.size() * kFrames);
    liveShown_.resize(switched.size());
    results_.Start(ResultStage::Watch, [this](const DeliveryResult&) {
        if (recording_) {
            recording_ = false;
            complete_ = true;
        }
    });
}

void ReplayRecorder::OnDestroy() { results_.End(); }

void ReplayRecorder::LateUpdate() {
    const int flow = StaticManager::isPaused;
    // The first running frame after a result starts a new recording; a pause in a delivery does not.
    if (flow == kRunning && !recording_) {
        recording_ = true;
        complete_ = false;
        overflowed_ = false;
        first_ = 0;
        count_ = 0;
    }
    if (!recording_ || flow != kRunning || time().timeScale() == 0.0f) return;
    // When the ring is full the oldest frame is dropped to make room: with first_ at 0 it moves to
    // 1, and the count falls to kFrames - 1 until the increment below.
    if (count_ == kFrames) {
        first_ = (first_ + 1) % kFrames;
        --count_;
        overflowed_ = true;
    }
    const int slot = Slot(count_);
    Pose* row = &poses_[static_cast<std::size_t>(slot) * objects_.size()];
    for (std::size_t k = 0; k < objects_.size(); ++k) row[k] = PoseOf(objects_[k]);
    times_[static_cast<std::size_t>(slot)] = time().timeAsDouble();
    ballPositions_[static_cast<std::size_t>(slot)] = ball ? ball->position() : Vec3(0.0f);
    // A ball with a parent counts as held. With no ball set no frame does, so releaseFrame gives
    // 0.
    ballHeld_[static_cast<std::size_t>(slot)] = ball && ball->parent() != nullptr;
    for (std::size_t k = 0; k < switched.size(); ++k)
        shown_[static_cast<std::size_t>(slot) * switched.size() + k] = switched[k]->enabled();
    ++count_;
}

int ReplayRecorder::releaseFrame() const {
    // The first frame with the ball out of the bowler's hand.
    for (int i = 0; i < count_; ++i)
        if (!ballHeld_[static_cast<std::size_t>(Slot(i))]) return i;
    return 0;
}

void ReplayRecorder::ApplyFrame(int i) {
    const Pose* row = &poses_[static_cast<std::size_t>(Slot(i)) * objects_.size()];
    for (std::size_t k = 0; k < objects_.size(); ++k) Apply(objects_[k], row[k]);
    const char* shown = &shown_[static_cast<std::size_t>(Slot(i)) * switched.size()];
    for (std::size_t k = 0; k < switched.size(); ++k) switched[k]->SetEnabled(shown[k] != 0);
}

void ReplayRecorder::Apply(SceneObject* o, const Pose& pose) {
    // The parent is put back before the local pose, which only places the object correctly under
    // the parent it was recorded with.
    if (o->parent() != pose.parent) o->SetParent(pose.parent, false);
    o->SetLocalPosition(pose.position);
    o->SetLocalRotation(pose.rotation);
}

void ReplayRecorder::KeepLivePoses() {
    for (std::size_t k = 0; k < objects_.size(); ++k) live_[k] = PoseOf(objects_[k]);
    for (std::size_t k = 0; k < switched.size(); ++k) liveShown_[k] = switched[k]->enabled();
}

void ReplayRecorder::RestoreLivePoses() {
    for (std::size_t k = 0; k < objects_.size(); ++k) Apply(objects_[k], live_[k]);
    for (std::size_t k = 0; k < switched.size(); ++k) switched[k]->SetEnabled(liveShown_[k] != 0);
}
