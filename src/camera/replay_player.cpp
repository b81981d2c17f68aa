#include "camera/replay_player.h"

#include <algorithm>

#include "camera/replay_recorder.h"
#include "camera/smooth_follow.h"
#include "core/static_manager.h"
#include "platform/input.h"
#include "platform/time.h"

using namespace engine;

void ReplayPlayer::Start() {
    results_.Start(ResultStage::Watch, [this](const DeliveryResult& r) {
        liveScale_ = r.timeScale > 0.0f ? r.timeScale : 1.0f;
        sixWaiting_ = r.runs == 6;
        sixTableShown_ = false;
    });
    if (replayCamera) replayCamera->SetActive(false);
    if (banner) banner->SetActive(false);
    if (replayButton) replayButton->SetActive(false);
}

void ReplayPlayer::OnDestroy() { results_.End(); }

void ReplayPlayer::Update() {
    const bool waiting = StaticManager::isPaused == kWaitingForTap;
    const bool offer = waiting && !playing_ && recorder && recorder->HasReplay();
    if (replayButton && replayButton->activeSelf() != offer) replayButton->SetActive(offer);
}

void ReplayPlayer::Play() {
    const MatchFlow flow = StaticManager::isPaused;
    if (playing_ || !recorder || !recorder->HasReplay() || (flow != kWaitingForTap && flow != kMatchOver)) return;
    flowBefore_ = flow;
    tableShown_ = table && table->activeSelf();
    endPanelShown_ = endPanel && endPanel->activeSelf();
    recorder->KeepLivePoses();
    playing_ = true;
    firstFrame_ = true;
    frame_ = recorder->releaseFrame();
    clock_ = recorder->FrameTime(frame_);
    held_ = 0.0;
    StaticManager::isPaused = kPausedByPlayer;
    if (table) table->SetActive(false);
    if (endPanel) endPanel->SetActive(false);
    if (replayButton) replayButton->SetActive(false);
    if (banner) banner->SetActive(true);
    if (replayCamera) {
        // SmoothFollow settles the height with scaled time, which stands still between deliveries:
        // the camera keeps the height it starts at.
        Vec3 p = replayCamera->position();
        p.y = cameraHeight;
        replayCamera->SetPosition(p);
        replayCamera->SetActive(true);
    }
    recorder->ApplyFrame(frame_);
    // Placed on the ball now, not when its follow next runs: the first picture is side-on too.
    if (replayCamera)
        if (auto* follow = replayCamera->GetComponent<SmoothFollow>()) follow->LateUpdate();
}

void ReplayPlayer::Stop() {
    if (!playing_) return;
    playing_ = false;
    recorder->RestoreLivePoses();
    if (replayCamera) replayCamera->SetActive(false);
    if (banner) banner->SetActive(false);
    if (table) table->SetActive(tableShown_);
    if (endPanel) endPanel->SetActive(endPanelShown_);
    StaticManager::isPaused = flowBefore_;
}

void ReplayPlayer::LateUpdate() {
    // A frame after the six's table shows, unless a tap has already gone on to the next ball:
    // a player who taps at once wants the ball, and the match plays as it would without replays.
    if (sixWaiting_ && StaticManager::isPaused != kRunning) {
        if (StaticManager::isPaused != kWaitingForTap) {
            sixWaiting_ = false;
        } else if (sixTableShown_) {
            sixWaiting_ = sixTableShown_ = false;
            Play();
            return;
        } else {
            sixTableShown_ = true;
        }
    } else if (sixWaiting_ && sixTableShown_) {
        sixWaiting_ = sixTableShown_ = false;
    }
    if (!playing_) return;
    // The press that asked for the replay is not the tap that skips it.
    if (!firstFrame_ && input().GetPrimaryDown()) {
        Stop();
        return;
    }
    firstFrame_ = false;
    const double realDelta = time().unscaledDeltaTime();
    clock_ += realDelta * liveScale_ * kSpeed;
    const int last = recorder->frameCount() - 1;
    while (frame_ < last && recorder->FrameTime(frame_ + 1) <= clock_) ++frame_;
    recorder->ApplyFrame(frame_);
    // The follow settles its height on scaled time, which stands still here: the replay rises and
    // falls with a lofted ball on real time instead, gently.
    if (replayCamera && recorder->ball) {
        Vec3 p = replayCamera->position();
        const float wanted = std::max(cameraHeight, recorder->ball->position().y + 1.0f);
        p.y += (wanted - p.y) * std::min(1.0f, 2.0f * static_cast<float>(realDelta));
        replayCamera->SetPosition(p);
    }
    if (frame_ == last && (held_ += realDelta) >= kHoldSeconds) Stop();
}
