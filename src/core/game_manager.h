#pragma once
// The delivery cycle of a match scene: resets the figures, stumps and ball for each delivery,
// starts the throw, takes the player's hit and reports the result to the running mode.
#include <string>
#include <vector>

#include "core/match_results.h"
#include "core/point.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"

class Batter;
class Thrower;
class Ball;

class GameManager : public engine::Behaviour {
public:
    GameManager();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Resets everything for the next delivery and schedules the throw.
    void Initialize();
    void ThrowInvoke();
    // Either hit button; the direction changes nothing.
    void Hit(const std::string& dir);
    // A press on the greyed hit buttons once the stumps are down and nothing was pressed: the
    // player did press, too late. The result stays the out it is; the ball's record keeps the press
    // so the out reads as too late rather than as no stroke.
    void PressAfterStumps();
    void ShowPoint();
    void pushPoint();
    // Makes the delivery's DeliveryResult and publishes it to `results`, once per delivery: the
    // hit and the ball's own out both end up here, and only the first of them counts.
    void ReportResult(Point point);

    engine::Button* leftHitButton = nullptr;
    engine::Button* rightHitButton = nullptr;
    Batter* batter = nullptr;
    Thrower* thrower = nullptr;
    Ball* ball = nullptr;
    std::vector<engine::Rigidbody*> wickets;
    engine::SceneObject* target_1 = nullptr;
    engine::SceneObject* target_2 = nullptr;
    engine::SceneObject* target_3 = nullptr;
    engine::SceneObject* target_4 = nullptr;
    engine::SceneObject* target_6 = nullptr;
    std::vector<engine::Vec3> initObj_wicket_position;
    std::vector<engine::Vec3> initObj_wicket_rotation;
    engine::Vec3 ball_init{0.0f};
    engine::Quat ball_init_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    engine::SceneObject* ballParent = nullptr;
    engine::Vec3 batter_init_position{0.0f};
    engine::Vec3 batter_init_rotation{0.0f};
    engine::Vec3 thrower_init_position{0.0f};
    engine::Vec3 thrower_init_rotation{0.0f};
    int whenThrowFast = 0;
    // This delivery is the over's fast ball.
    bool fastBall = false;
    float timeScaleOfFastBall = 1.0f;
    float adsTime = 0.0f;
    bool adsSeen = false;

    // Scaled seconds of play after which the next reset tries an interstitial again.
    static constexpr float kAdsInterval = 90.0f;

    // The match's observers: the mode's manager, the scorecard, and whatever watches.
    MatchResults results;

private:
    bool resultReported = false;
    // Scaled game time of this delivery's press; negative until a button is pressed.
    double pressTime_ = -1.0;
};
