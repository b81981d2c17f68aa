/*
 * Holds every finished delivery to account twice: the recorded ball positions against those
 * sampled while the match ran, then the replayed ones against the recording. AfterFrame collects
 * the samples and, once the flow waits for a tap or the match is over, runs the whole check inside
 * that one call, stepping the app itself until the replay ends.
 */
#include "sim/replay_check.h"

#include <cstdio>

#include "camera/replay_player.h"
#include "camera/replay_recorder.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"

using namespace engine;

namespace {

std::string Describe(Vec3 v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.6f, %.6f, %.6f)", v.x, v.y, v.z);
    return text;
}

}  // namespace

ReplayCheck::ReplayCheck(HeadlessApp& app, ReplayRecorder& recorder, ReplayPlayer& player)
    : app_(app), recorder_(recorder), player_(player) {}

// Every difference is counted, but only the first is kept in words.
void ReplayCheck::Differ(const std::string& what) {
    if (differences++ == 0) fault = what;
}

void ReplayCheck::AfterFrame() {
    const int flow = StaticManager::isPaused;
    if (flow == kRunning) {
        // Samples are dropped only when a new delivery opens, so a delivery that leaves the
        // running state and comes back to it keeps its earlier points.
        if (!open_) live_.clear();
        open_ = true;
        live_.push_back({app_.engine().time().timeAsDouble(), recorder_.ball->position()});
    }
    // Clearing `open_` makes the check run once for a delivery, however many frames the flow stays
    // in this state.
    if (open_ && (flow == kWaitingForTap || flow == kMatchOver)) {
        open_ = false;
        ReplayLastDelivery();
    }
}

void ReplayCheck::ReplayLastDelivery() {
    const std::string delivery = "delivery " + std::to_string(replayed + 1);
    if (!recorder_.HasReplay()) return Differ(delivery + ": nothing was recorded");
    ++replayed;
    // The recording against what the match drew, frame by frame, matched by their game time.
    std::size_t at = 0;
    // Both lists run forward in time, so `at` never moves back. With samples at 1.0, 1.1 and 1.2
    // and a recorded frame at 1.1, it stops at index 1. The times must be equal to the bit;
    // samples without a recorded frame are passed over.
    for (int i = 0; i < recorder_.frameCount(); ++i) {
        while (at < live_.size() && live_[at].time < recorder_.FrameTime(i)) ++at;
        if (at == live_.size() || live_[at].time != recorder_.FrameTime(i)) {
            Differ(delivery + ": recorded frame " + std::to_string(i) + " has no frame of the match");
            continue;
        }
        if (live_[at].ball != recorder_.BallPosition(i))
            Differ(delivery + ": frame " + std::to_string(i) + " recorded the ball at " +
                   Describe(recorder_.BallPosition(i)) + ", drawn at " + Describe(live_[at].ball));
    }
    // The replay, from the release to the last frame, each one shown in turn.
    const Vec3 before = recorder_.ball->position();
    const int flow = StaticManager::isPaused;
    player_.Play();
    if (!player_.playing()) return Differ(delivery + ": the replay did not start");
    int expected = recorder_.releaseFrame();
    // The step limit turns a replay that never ends into a reported difference instead of a hang.
    for (int guard = 0; player_.playing() && guard < 20 * ReplayRecorder::kFrames; ++guard) {
        const int shown = player_.shownFrame();
        // A frame may be shown again or give way to the next: after 12, both 12 and 13 pass, and
        // 14 counts as a jump.
        if (shown != expected && shown != expected + 1)
            Differ(delivery + ": the replay jumped from frame " + std::to_string(expected) + " to " +
                   std::to_string(shown));
        expected = shown;
        // Compared before the step, so the frame shown right after Play is checked as well.
        if (recorder_.ball->position() != recorder_.BallPosition(shown))
            Differ(delivery + ": replayed frame " + std::to_string(shown) + " put the ball at " +
                   Describe(recorder_.ball->position()) + ", recorded at " + Describe(recorder_.BallPosition(shown)));
        app_.Step();
    }
    if (player_.playing()) return Differ(delivery + ": the replay did not end");
    if (expected != recorder_.frameCount() - 1) Differ(delivery + ": the replay stopped before the result");
    if (recorder_.ball->position() != before) Differ(delivery + ": the ball was not put back after the replay");
    if (StaticManager::isPaused != flow) Differ(delivery + ": the match did not go back to where it stood");
}

// The caller owns the returned object, which refers to the app and to components of its scene and
// must not be used after them.
ReplayCheck* ReplayCheck::Attach(HeadlessApp& app) {
    SceneObject* replay = app.engine().runtime().ActiveScene().FindByName("Replay");
    ReplayRecorder* recorder = replay ? replay->GetComponent<ReplayRecorder>() : nullptr;
    ReplayPlayer* player = replay ? replay->GetComponent<ReplayPlayer>() : nullptr;
    if (!recorder || !player || !recorder->ball) return nullptr;
    return new ReplayCheck(app, *recorder, *player);
}
