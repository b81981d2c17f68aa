#pragma once
// The two figures of a match, with their joint hierarchies and animation controllers.
#include <memory>
#include <vector>

#include "platform/animation.h"
#include "platform/figure.h"
#include "platform/scene.h"

namespace scenes {

// Every player on the ground stands 7.2 units (1.8 m) tall.
engine::FigureDef PlayerFigure();

struct Figure {
    engine::SceneObject* root = nullptr;
    engine::SceneObject* rightHand = nullptr;
    engine::Animator* animator = nullptr;
    // The bowler's only: where the bowling action holds the ball, the end of an undrawn twin of
    // the right arm posed by the same keys. The ball hangs there, so the drawn arm can reach for
    // it without moving it.
    engine::SceneObject* ballGrip = nullptr;
};

// The ball's centre below the hand joint that holds it: in the palm.
constexpr engine::Vec3 kBallInHand{0.0f, -0.25f, 0.0f};

// The batter's bat, below his root, and its length along its local up axis.
inline constexpr const char* kBatPath = "Hips/Spine/Chest/RightUpperArm/RightForearm/RightHand/Bat";
constexpr float kBatLength = 2.6f;
// The blade: the bat's length below the handle the hands hold.
constexpr float kBladeLength = 1.9f;

// A batter's bat in `hand`, at kBatPath's end below the figure.
engine::SceneObject* AddBat(engine::Scene& scene, engine::SceneObject& hand);

// The batter: states "Hitter_Idle" (stance), "Swing" and "SwingLeft" (the same swing, following
// through to the other side); triggers "Init", "Hit", "isHitting"; float "Speed" scales the swing;
// bool "FollowLeft" picks the left follow-through for the next swing.
inline constexpr const char* kSwingLeftParameter = "FollowLeft";
// Seconds into the swing, at speed 1, of the pose where the bat meets the ball, and of the swing.
constexpr float kSwingContactAt = 0.35f;
constexpr float kSwingLength = 0.7f;
Figure BuildBatter(engine::Scene& scene, engine::Vec3 position, engine::Vec3 eulerAngles);

// The batter at the bowler's end, dressed as the striker with his own shirt number: state
// "NonStriker_Idle", backed up a step out of his crease, bat in hand, ready to run.
inline constexpr const char* kNonStrikerName = "NonStriker";
Figure BuildNonStriker(engine::Scene& scene, engine::Vec3 position, engine::Vec3 eulerAngles);

// The bowler: states "Bowler_Idle", "Throw" and "AfterThrow"; triggers "isThrow" and "Init".
// The throw calls "BallParentChange" and then "Throw" on the bowler's behaviours at the moment of
// release; entering "Bowler_Idle" calls "InitialCamera". Its right-hand IK chain ends in the
// palm, for a behaviour that keeps the hand on the ball held at `ballGrip`.
Figure BuildBowler(engine::Scene& scene, engine::Vec3 position, engine::Vec3 eulerAngles);
// The bowler's run-up reads `fastBall` at the start of each delivery and, for the over's fast
// ball, comes in from twice as far at twice the pace and bounds into the gather, arm high: a tell
// before the release. Only the drawn body changes.
void TellFastBallsByTheRunUp(engine::SceneObject& bowler, const bool* fastBall);

// The fielding side's shirt and its second colour; the batter's helmet and number.
constexpr engine::Color kFieldingKit{0.2f, 0.35f, 0.75f, 1};
constexpr engine::Color kFieldingTrim{0.98f, 0.78f, 0.2f, 1};
constexpr engine::Color kBattingTrim{0.12f, 0.18f, 0.42f, 1};

// What a figure wears over its body: the head's dress, pads, gloves, shoes and a shirt number,
// in the side's colour and a second colour.
enum class Headgear { Hair, Cap, Helmet };
struct FigureDress {
    Headgear head = Headgear::Hair;
    engine::Color trim{0.1f, 0.14f, 0.3f, 1};
    engine::Color skin{0.86f, 0.66f, 0.5f, 1};
    engine::Color hair{0.16f, 0.1f, 0.06f, 1};
    bool pads = false;
    bool keeperGloves = false;
    // On the back of the shirt; 0 for none.
    int number = 0;
};
// Dresses a figure of BuildHumanoidFigure below `root`: a face with eyes, brows, nose and mouth,
// the headgear, shoes, gloves and pads as asked. Every piece is a child of a joint and named
// "Face" or "Dress...", so what hides the body can hide them with it.
void DressFigure(engine::Scene& scene, engine::SceneObject& root, const FigureDress& dress);

// Hides a figure's drawn body (its skin and face) while the camera is within `distance` of its
// head or chest: the delivery camera follows the ball down the pitch and would otherwise pass
// through the bowler's follow-through, filling the picture with the inside of his head.
class HideNearCamera : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    engine::SceneObject* camera = nullptr;
    float distance = 6.0f;

    void Start() override;
    void LateUpdate() override;

private:
    engine::SceneObject* head_ = nullptr;
    engine::SceneObject* chest_ = nullptr;
    std::vector<engine::Component*> drawn_;
};

// The wicketkeeper: states "Keeper_Idle" (crouched) and "Take"; trigger "isHitting" starts the
// take, which calls "CatchBall" on the keeper's behaviours as the gloves close.
Figure BuildKeeper(engine::Scene& scene, engine::Vec3 position, engine::Vec3 eulerAngles);

// A fielder's action on a figure of BuildHumanoidFigure: states "WalkIn", "Fielder_Idle" and "Throw";
// trigger "isThrow" throws, letting go of the ball as a scripted throw's camera change comes;
// trigger "WalkIn" walks a few steps in to the ready stance (the first delivery starts with it).
engine::Animator* AddFielderAction(engine::SceneObject& fielder);

// Normalised time of the release within the throw.
constexpr float kReleaseAt = 0.62f;

}  // namespace scenes
