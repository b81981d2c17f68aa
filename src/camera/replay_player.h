#pragma once
// Instant replay between deliveries: the last delivery again, from the bowler's release to its
// result, at half speed and from a side-on camera, posed frame by frame from what the recorder
// kept. A six replays once by itself; a tap skips. While it plays the match stands paused, so the
// tap that skips it never starts the next delivery.
#include "core/match_results.h"
#include "core/static_manager.h"
#include "platform/scene.h"

class ReplayRecorder;

class ReplayPlayer : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    // Half of the live speed.
    static constexpr double kSpeed = 0.5;
    // The last frame is held this long (real seconds) before play resumes.
    static constexpr double kHoldSeconds = 0.6;

    ReplayRecorder* recorder = nullptr;
    // A camera over the live one, inactive but during a replay; its SmoothFollow keeps it side-on.
    engine::SceneObject* replayCamera = nullptr;
    // The table's REPLAY control, offered between deliveries when there is one to show.
    engine::SceneObject* replayButton = nullptr;
    // "REPLAY" over the picture while it plays.
    engine::SceneObject* banner = nullptr;
    // The scoreboard and the end panel, out of the way while it plays.
    engine::SceneObject* table = nullptr;
    engine::SceneObject* endPanel = nullptr;
    // The height of the side-on camera above the pitch.
    float cameraHeight = 2.2f;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Starts the replay of the last delivery, if there is one and the match waits for a tap or is over.
    void Play();
    void Stop();
    bool playing() const { return playing_; }
    // The recorded frame shown now.
    int shownFrame() const { return frame_; }

private:
    bool playing_ = false;
    bool sixWaiting_ = false;
    bool sixTableShown_ = false;
    bool firstFrame_ = false;
    int frame_ = 0;
    double clock_ = 0.0;
    double held_ = 0.0;
    float liveScale_ = 1.0f;
    MatchFlow flowBefore_ = kWaitingForTap;
    bool tableShown_ = false;
    bool endPanelShown_ = false;
    MatchResults::Subscription results_;
};
