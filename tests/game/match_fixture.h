#pragma once
// A tiny match scene for the delivery cycle: a pitch, the scoring volumes along a straight
// approach, five stump pieces, a bowler and a batter with small animators, the ball and run
// targets, wired by the game's own WireMatch to the real HUD and a QuickMatchManager. The approach
// runs along -z at x = 2, beside the stumps, so a ball driven straight down it meets every volume
// in order and never touches a stump.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/delivery_result.h"
#include "engine/backends/headless/headless_app.h"
#include "hud_fixture.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "test_support.h"

class Ball;
class Batter;
class GameManager;
class GameUIManager;
class QuickMatchManager;
class Thrower;
class BallLauncher;

namespace match_fixture {

constexpr float kLaneX = 2.0f;
constexpr float kBallMass = 1.2f;
// With this gravity the second leg's push (velocity 2/m (d + 15 up)) passes through its aim
// point m/2 seconds after the bounce.
constexpr float kGravity = -120.0f / (kBallMass * kBallMass);

struct Slab {
    const char* name;
    const char* tag;
    float nearZ;
    float farZ;
};
// In the order the ball meets them coming down the approach.
inline const std::vector<Slab> kVolumes = {
    {"Zone1", "Point1", 7.5f, 8.5f},   {"Zone2", "Point2", 6.5f, 7.5f},
    {"Zone3", "Point3", 5.5f, 6.5f},   {"Zone4", "Point4", 4.5f, 5.5f},
    {"Zone6", "Point6", 3.5f, 4.5f},   {"Zone0", "Point0", 1.5f, 3.5f},
    {"Swing", "Trigger", 2.9f, 3.1f},  {"Freeze", "Late", 1.9f, 2.1f},
    {"Stumps", "wickets", -0.5f, 1.5f},
    // Behind the stumps: no zone should count once they are down.
    {"Stray", "Point4", -4.0f, -2.0f},
};
// Where a driven ball starts, before the first zone.
constexpr float kDriveStartZ = 10.0f;
constexpr float kDriveSpeed = 10.0f;

// The first leg lands here and the second aims here.
inline const engine::Vec3 kPitchSpot{kLaneX, 0.0f, 9.0f};
inline const engine::Vec3 kStumpAim{kLaneX, 1.0f, 0.0f};

// Counts the batter's swings: the swing clip calls "Swung" as it starts.
class SwingCounter : public engine::Behaviour {
public:
    SwingCounter();
    int swings = 0;
};

// The batter's controller: "Hitter_Idle" and a short "Swing" (entered on "Hit" or "isHitting",
// calling "Swung"), back to the stance on "Init"; float "Speed" scales the swing.
std::shared_ptr<const engine::AnimatorController> BatterController();

// The bowler's controller: "Bowler_Idle", back there on "Init"; with `throws`, "isThrow" plays a
// short "Throw" whose release calls "Throw" at 0.3 s, then "AfterThrow".
std::shared_ptr<const engine::AnimatorController> BowlerController(bool throws);

struct MatchOptions {
    // The bowler's animation releases the ball through the Thrower; without it the bowler only
    // takes its triggers and tests drive the ball themselves.
    bool bowlerThrows = false;
};

struct Match {
    hud_fixture::HudFixture hud;
    GameUIManager* ui = nullptr;
    QuickMatchManager* match = nullptr;
    GameManager* game = nullptr;
    Ball* ball = nullptr;
    engine::Rigidbody* ballRb = nullptr;
    engine::SceneObject* hand = nullptr;
    Batter* batter = nullptr;
    engine::Animator* batterAnim = nullptr;
    SwingCounter* swings = nullptr;
    Thrower* thrower = nullptr;
    BallLauncher* launcher = nullptr;
    engine::Animator* bowlerAnim = nullptr;
    std::vector<engine::Rigidbody*> stumps;
    std::vector<engine::SceneObject*> runTargets;
    engine::Button* leftButton = nullptr;
    engine::Button* rightButton = nullptr;
    // Every result the delivery cycle published, as the match's last observer heard it.
    std::vector<DeliveryResult> results;
};

void BuildMatch(engine::Scene& scene, Match& m, const MatchOptions& options = {});

// A result's runs, and whether it was an out.
inline std::pair<int, bool> RunsOut(const DeliveryResult& r) { return {r.runs, r.out}; }

// A headless app with the match scene registered as "Match" (and an empty "Menu"), and the
// shared state back at its process defaults.
class MatchApp {
public:
    explicit MatchApp(MatchOptions options = {}, std::uint64_t seed = 1, double frameTime = 1.0 / 60.0,
                      float adReadyDelay = 1.0f);
    testing_support::TempDir dataDir;
    engine::HeadlessApp app;
    Match m;

    // Loads the scene: it waits for the first tap with time frozen.
    void Load();
    // The player's tap that starts the next delivery.
    void TapToStart();
    // Takes the ball out of the hand and sends it straight down the approach, without gravity.
    void Drive(float startZ = kDriveStartZ, float speed = kDriveSpeed);
    // Steps until `done`; false if it did not happen within `seconds` of frames.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5.0);
    float BallZ() const;
};

}  // namespace match_fixture
