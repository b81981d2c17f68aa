#include "core/game_manager.h"

#include <algorithm>
#include <cmath>

#include "core/ball.h"
#include "core/batter.h"
#include "core/static_manager.h"
#include "core/thrower.h"
#include "platform/ads.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/prefs.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/time.h"
#include "ui/game_ui_manager.h"

using namespace engine;

GameManager::GameManager() {
    Declare("ThrowInvoke", &GameManager::ThrowInvoke);
    Declare("ShowPoint", &GameManager::ShowPoint);
    Declare("pushPoint", &GameManager::pushPoint);
}

void GameManager::Awake() { StaticManager::gameManager = this; }

void GameManager::OnDestroy() { StaticManager::ClearSlot(StaticManager::gameManager, this); }

void GameManager::Start() {
    batter_init_position = batter->object().position();
    batter_init_rotation = batter->object().eulerAngles();
    thrower_init_position = thrower->object().position();
    thrower_init_rotation = thrower->object().eulerAngles();
    for (Rigidbody* piece : wickets) {
        initObj_wicket_position.push_back(piece->object().position());
        initObj_wicket_rotation.push_back(piece->object().localEulerAngles());
    }
    ballParent = ball->object().parent();
    ball_init = ball->object().localPosition();
    ball_init_rotation = ball->object().localRotation();
}

void GameManager::Update() {
    // Scaled, so the wait between deliveries does not count.
    adsTime += time().deltaTime();
    if (adsTime >= kAdsInterval) adsSeen = false;
}

void GameManager::Initialize() {
    // The tap that started this delivery applied the scale the last reset stored: this is the
    // over's fast ball when that was the fast ball's.
    fastBall = StaticManager::timeScale != 1.0f;
    if (StaticManager::timeScale != 1.0f) StaticManager::timeScale = 1.0f;
    // One delivery of each over, never its last, stores the fast scale for the next one.
    const int n = StaticManager::numOfPlayedBalls;
    if (n % 6 == 0) whenThrowFast = random().Range(0, 5);
    if (whenThrowFast == n % 6) StaticManager::timeScale = timeScaleOfFastBall;

    for (size_t i = 0; i < wickets.size(); ++i) {
        wickets[i]->SetKinematic(true);
        wickets[i]->object().SetPosition(initObj_wicket_position[i]);
        wickets[i]->object().SetLocalEulerAngles(initObj_wicket_rotation[i]);
    }

    SceneObject& ballObject = ball->object();
    ballObject.SetParent(ballParent, true);
    ballObject.SetLocalPosition(ball_init);
    // The last delivery's roll must not turn this one's ball.
    ballObject.SetLocalRotation(ball_init_rotation);
    ballObject.GetComponent<Rigidbody>()->SetKinematic(true);
    ball->point = Point::Zero;
    ball->timing.Reset();
    ball->isHit = false;
    ball->stumpsDown = false;
    ball->departure.reset();
    // A report still pending from the last delivery, whose result is already in, must not land
    // in this one: the ball's own out, or a hit's that came after the stumps fell.
    ball->CancelInvoke("pushPoint");
    CancelInvoke("ShowPoint");
    CancelInvoke("pushPoint");
    resultReported = false;
    pressTime_ = -1.0;
    // Back in the hand, whose swing the trail would draw, until the release lets it go again.
    if (auto* trail = ballObject.GetComponent<TrailRenderer>()) {
        trail->Clear();
        trail->emitting = false;
    }

    Animator* batterAnim = batter->object().GetComponent<Animator>();
    batter->object().SetPosition(batter_init_position);
    batter->object().SetEulerAngles(batter_init_rotation);
    batterAnim->SetTrigger("Init");
    batterAnim->SetEnabled(true);

    thrower->object().SetPosition(thrower_init_position);
    thrower->object().SetEulerAngles(thrower_init_rotation);
    thrower->object().GetComponent<Animator>()->SetTrigger("Init");

    leftHitButton->SetInteractable(true);
    rightHitButton->SetInteractable(true);
    StaticManager::passHitTrigger = false;
    StaticManager::isPressed = false;
    batterAnim->Play("Hitter_Idle");
    StaticManager::isGone = false;
    Invoke("ThrowInvoke", 1.0f);

    if (!adsSeen && ads().IsInterstitialReady(AdNetwork::Default, kDefaultPlacement)) {
        ads().ShowInterstitial(AdNetwork::Default, kDefaultPlacement);
        adsTime = 0.0f;
    }
    adsSeen = true;
}

void GameManager::ThrowInvoke() { thrower->object().GetComponent<Animator>()->SetTrigger("isThrow"); }

void GameManager::Hit(const std::string& /*dir*/) {
    // The zone is the one the ball was in at the press's own moment, less the player's measured
    // delay; outside an input event, the physics state as it stands.
    const double moment = std::isnan(input().pressMoment()) ? time().fixedTime() : input().pressMoment();
    const double judged = JudgedMoment(moment, prefs(), time().timeScale());
    if (!ball->isHit) {
        // A press after the stumps fell is still the player's (too late); it changes no zone.
        ball->timing.Press(judged);
        if (!ball->stumpsDown) ball->point = ball->timing.ZoneAt(judged);
    }
    ball->isHit = true;
    StaticManager::isPressed = true;
    pressTime_ = time().timeAsDouble();
    leftHitButton->SetInteractable(false);
    rightHitButton->SetInteractable(false);
    // A batter who already swung at the "Trigger" volume does not swing again; a press judged at
    // its own, earlier moment may still score, and his swing then goes to meet the ball.
    const bool scores = ball->point != Point::Zero;
    if (!StaticManager::passHitTrigger) batter->HitToMeet(scores);
    else if (scores) batter->MeetWithOwnSwing();
    ball->PlayCheerSound(0);
    Invoke("ShowPoint", 1.0f);
}

void GameManager::PressAfterStumps() {
    if (StaticManager::isPaused != kRunning || !ball->stumpsDown || ball->isHit || ball->timing.pressAt()) return;
    const double moment = std::isnan(input().pressMoment()) ? time().fixedTime() : input().pressMoment();
    ball->timing.Press(JudgedMoment(moment, prefs(), time().timeScale()));
    // The out's line already shows; it now says why.
    if (StaticManager::gameUIManager) StaticManager::gameUIManager->ShowScore(0);
}

void GameManager::ShowPoint() {
    if (ball->point != Point::Zero) StaticManager::gameUIManager->ShowScore(RunsOf(ball->point));
    Invoke("pushPoint", 1.0f);
}

void GameManager::pushPoint() { ReportResult(ball->point); }

void GameManager::ReportResult(Point point) {
    if (resultReported) return;
    resultReported = true;
    DeliveryResult result;
    result.zone = point;
    result.runs = RunsOf(point);
    result.out = point == Point::Zero;
    result.pressTime = pressTime_;
    if (result.out) result.cause = result.pressed() ? OutCause::Mistimed : OutCause::Unplayed;
    // Reports run on timed calls, which wait while time stands still: this is the delivery's pace.
    result.timeScale = time().timeScale();
    // The mode counts this delivery once it has the result.
    const int counted = StaticManager::numOfPlayedBalls;
    result.over = counted / 6;
    result.ballInOver = counted % 6 + 1;
    result.delivery = counted + 1;
    result.mode = StaticManager::gameMode;
    result.offsetMs = ball->timing.OffsetMs();
    result.fastBall = fastBall;
    if (result.out) result.because = ball->timing.ReasonOfOut(fastBall);
    results.Publish(result);
}
