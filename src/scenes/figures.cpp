#include "scenes/figures.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "flight/ball_throw_control.h"
#include "platform/figure.h"
#include "platform/render.h"
#include "platform/time.h"
#include "scenes/scene_kit.h"

using namespace engine;

namespace scenes {

FigureDef PlayerFigure() {
    FigureDef def;
    def.height = 7.2f;
    return def;
}

namespace {

const FigureDef kFigure = PlayerFigure();

Figure BuildSkeleton(Scene& scene, const std::string& name, Vec3 position, Vec3 eulerAngles, Color kit) {
    Figure f;
    f.root = scene.CreateObject(name);
    f.root->SetPosition(position);
    f.root->SetEulerAngles(eulerAngles);
    HumanoidFigure rig = BuildHumanoidFigure(scene, *f.root, kFigure);
    auto* skin = f.root->AddComponent<SkinnedMeshRenderer>();
    skin->material().color = kit;
    skin->segments = rig.segments;
    f.rightHand = rig.rightHand;
    return f;
}

// One drawn piece of a figure's dress, placed in its joint's own axes.
SceneObject* Piece(Scene& scene, SceneObject* joint, const char* name, MeshKind mesh, Vec3 size, Color color,
                   Vec3 at) {
    SceneObject* piece = scene.CreateObject(name, joint);
    piece->SetLocalPosition(at);
    AddMesh(piece, mesh, size, color);
    return piece;
}

Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

void DressFigure(Scene& scene, SceneObject& root, const FigureDress& dress) {
    // Head pieces in the head joint's axes (the top of the neck; the figure faces +z), sized for a
    // figure of 7.2 units: the skull is a ball of about 0.45 around (0, 0.45, 0).
    SceneObject* head = root.Find(HumanoidFigure::kHead);
    if (!head) return;
    const Color dark{0.08f, 0.06f, 0.05f, 1};
    Piece(scene, head, "Face", MeshKind::Sphere, {0.9f, 1.0f, 0.9f}, dress.skin, {0, 0.45f, 0});
    for (float side : {-1.0f, 1.0f}) {
        Piece(scene, head, "DressEar", MeshKind::Sphere, {0.14f, 0.24f, 0.12f}, Shade(dress.skin, 0.92f),
              {0.44f * side, 0.45f, 0.02f});
        Piece(scene, head, "DressEye", MeshKind::Sphere, {0.17f, 0.12f, 0.06f}, {0.96f, 0.96f, 0.94f, 1},
              {0.16f * side, 0.54f, 0.395f});
        Piece(scene, head, "DressPupil", MeshKind::Sphere, {0.08f, 0.09f, 0.04f}, dark, {0.16f * side, 0.535f, 0.42f});
        Piece(scene, head, "DressBrow", MeshKind::Box, {0.18f, 0.04f, 0.05f}, dress.hair, {0.16f * side, 0.64f, 0.385f});
    }
    Piece(scene, head, "DressNose", MeshKind::Sphere, {0.12f, 0.18f, 0.14f}, Shade(dress.skin, 0.94f),
          {0, 0.44f, 0.44f});
    Piece(scene, head, "DressMouth", MeshKind::Box, {0.2f, 0.04f, 0.05f}, {0.55f, 0.22f, 0.2f, 1}, {0, 0.29f, 0.405f});
    const Color metal{0.62f, 0.64f, 0.68f, 1};
    switch (dress.head) {
        case Headgear::Hair:
            Piece(scene, head, "DressHair", MeshKind::Sphere, {0.96f, 0.72f, 0.96f}, dress.hair, {0, 0.66f, -0.1f});
            break;
        case Headgear::Cap:
            Piece(scene, head, "DressCap", MeshKind::Sphere, {0.98f, 0.62f, 0.98f}, dress.trim, {0, 0.72f, -0.03f});
            Piece(scene, head, "DressBrim", MeshKind::Box, {0.64f, 0.05f, 0.44f}, Shade(dress.trim, 0.85f),
                  {0, 0.76f, 0.5f});
            break;
        case Headgear::Helmet:
            // A shell over the back and top, open at the face, a peak and a steel grille.
            Piece(scene, head, "DressHelmet", MeshKind::Sphere, {1.06f, 0.98f, 1.02f}, dress.trim, {0, 0.6f, -0.15f});
            Piece(scene, head, "DressPeak", MeshKind::Box, {0.8f, 0.05f, 0.34f}, Shade(dress.trim, 0.8f),
                  {0, 0.87f, 0.42f});
            for (float y : {0.27f, 0.42f})
                Piece(scene, head, "DressGrille", MeshKind::Box, {0.74f, 0.035f, 0.035f}, metal, {0, y, 0.56f});
            Piece(scene, head, "DressGrille", MeshKind::Box, {0.035f, 0.3f, 0.035f}, metal, {0, 0.36f, 0.57f});
            for (float side : {-1.0f, 1.0f})
                Piece(scene, head, "DressGrille", MeshKind::Box, {0.035f, 0.035f, 0.34f}, metal,
                      {0.37f * side, 0.38f, 0.42f});
            break;
    }
    // Shoes on the feet, gloves on the hands, pads on the shins, in each joint's axes (limbs
    // hang along -y from their joint).
    const Color shoe{0.95f, 0.95f, 0.95f, 1};
    const Color cream{0.97f, 0.96f, 0.9f, 1};
    for (const char* path : {HumanoidFigure::kLeftFoot, HumanoidFigure::kRightFoot})
        if (SceneObject* foot = root.Find(path)) {
            Piece(scene, foot, "DressShoe", MeshKind::Box, {0.42f, 0.28f, 0.86f}, shoe, {0, -0.1f, 0.28f});
            Piece(scene, foot, "DressSole", MeshKind::Box, {0.44f, 0.08f, 0.9f}, {0.2f, 0.2f, 0.22f, 1},
                  {0, -0.25f, 0.28f});
        }
    for (const char* path : {HumanoidFigure::kLeftHand, HumanoidFigure::kRightHand})
        if (SceneObject* hand = root.Find(path)) {
            if (dress.keeperGloves)
                Piece(scene, hand, "DressGlove", MeshKind::Sphere, {0.56f, 0.6f, 0.5f}, {0.92f, 0.9f, 0.82f, 1},
                      {0, -0.26f, 0});
            else if (dress.pads)
                Piece(scene, hand, "DressGlove", MeshKind::Box, {0.36f, 0.42f, 0.34f}, cream, {0, -0.24f, 0});
        }
    if (dress.pads)
        for (const char* path : {HumanoidFigure::kLeftShin, HumanoidFigure::kRightShin})
            if (SceneObject* shin = root.Find(path)) {
                Piece(scene, shin, "DressPad", MeshKind::Box, {0.58f, 1.46f, 0.34f}, cream, {0, -0.8f, 0.13f});
                Piece(scene, shin, "DressKnee", MeshKind::Sphere, {0.6f, 0.42f, 0.5f}, cream, {0, -0.04f, 0.1f});
            }
    if (dress.number > 0)
        if (SceneObject* chest = root.Find(HumanoidFigure::kChest)) {
            // On the back, in the second colour; a hair short of opaque so it blends over the shirt.
            Color ink = dress.trim;
            ink.a = 0.99f;
            SceneObject* number =
                Piece(scene, chest, "DressNumber", MeshKind::Box, {0.52f, 0.52f, 0.02f}, ink, {0, 0.12f, -0.62f});
            number->GetComponent<MeshRenderer>()->material().mainTexture = "ShirtNumber" + std::to_string(dress.number);
        }
}

namespace {

Keyframe K(float t, Vec3 v) { return {t, v}; }

JointTrack Rotation(const std::string& joint, std::vector<Keyframe> keys) {
    JointTrack t;
    t.joint = joint;
    t.eulerAngles = std::move(keys);
    return t;
}

JointTrack Position(const std::string& joint, std::vector<Keyframe> keys) {
    JointTrack t;
    t.joint = joint;
    t.position = std::move(keys);
    return t;
}

// The bowler's ball carrier: an undrawn twin of the hips, spine, chest and right arm, beside the
// drawn skeleton rather than inside it, so the run-up can move the drawn body without moving the
// ball it holds.
const std::string kCarrierHips = "BallCarrierHips";
const std::string kCarrierChest = kCarrierHips + "/Spine/Chest";
const std::string kCarrierUpperArm = kCarrierChest + "/BallCarrier";
const std::string kCarrierForearm = kCarrierUpperArm + "/Forearm";
const std::string kPalm = std::string(HumanoidFigure::kRightHand) + "/Palm";

// The carrier's joint for a drawn joint the clips move, or empty for one it has no twin of.
std::string CarrierTwin(const std::string& joint) {
    if (joint == HumanoidFigure::kRightUpperArm) return kCarrierUpperArm;
    if (joint == HumanoidFigure::kRightForearm) return kCarrierForearm;
    if (joint == HumanoidFigure::kHips) return kCarrierHips;
    if (joint == HumanoidFigure::kSpine) return kCarrierHips + "/Spine";
    if (joint == HumanoidFigure::kChest) return kCarrierChest;
    return {};
}

// The carrier moves exactly as the clip moves the drawn body and right arm, so the ball it holds
// travels as if the hand held it, and the hand is free to reach for it.
void CarryBallLikeTheRightArm(AnimationClip& clip) {
    std::vector<JointTrack> twins;
    for (const JointTrack& t : clip.tracks) {
        std::string twin = CarrierTwin(t.joint);
        if (twin.empty()) continue;
        twins.push_back(t);
        twins.back().joint = std::move(twin);
    }
    clip.tracks.insert(clip.tracks.end(), twins.begin(), twins.end());
}

// One pass of the bowler's idle clip, which the run-up times itself by.
constexpr float kBowlerIdleSeconds = 2.0f;

// The run-up: for the first kSeconds of each delivery in "Bowler_Idle" the drawn bowler runs in
// from kLength behind his mark and arrives in the standing pose the gather starts from. Only
// drawn joints move, after the animator has posed them, and they are put back before it poses
// them again; the ball, held by the carrier, stays where the bowling action has it, and a drawn
// twin of it rides in the hand meanwhile.
//
// The over's fast ball is told by its run-up, before the release: the bowler starts twice as far
// back and covers it in the same time, so he comes in at twice the pace, then bounds into the
// gather with his front arm thrown up high. Only the drawn body does this: the ball, the camera
// that waits on it and the release are those of every other ball.
class RunUp : public Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    static constexpr float kSeconds = 0.9f;
    static constexpr float kLength = 11.0f;
    static constexpr float kFastLength = 22.0f;
    // The fast ball's bound into the gather: how high the hips go, over the run's last part.
    static constexpr float kLeapHeight = 1.2f;
    static constexpr float kLeapFrom = 0.7f;
    // Strides over the run-up; a whole number ends it on both feet.
    static constexpr float kStrides = 3.0f;

    SceneObject* grip = nullptr;
    SceneObject* handBall = nullptr;
    // Whether this delivery is the over's fast ball; none in a scene without one (the nets).
    const bool* fastBall = nullptr;

    void Start() override {
        anim_ = object().GetComponent<Animator>();
        if (!grip->children().empty()) ball_ = grip->children().front();
        if (auto* drawn = handBall->GetComponent<MeshRenderer>(); drawn && Drawn(ball_)) {
            drawn->material().color = Drawn(ball_)->material().color;
            drawn->SetSize(Drawn(ball_)->size());
        }
        const char* const paths[kJoints] = {HumanoidFigure::kHips,       HumanoidFigure::kLeftThigh,
                                            HumanoidFigure::kRightThigh, HumanoidFigure::kLeftShin,
                                            HumanoidFigure::kRightShin,  HumanoidFigure::kLeftUpperArm};
        for (int i = 0; i < kJoints; ++i) joints_[i] = object().Find(paths[i]);
    }

    void Update() override { Restore(); }

    void LateUpdate() override {
        // A delivery starts on entering the idle, or on entering it again ("Init" from the idle);
        // the first starts with the scene.
        const bool idle = anim_->currentState() == "Bowler_Idle";
        const float seconds = anim_->normalizedTime() * kBowlerIdleSeconds;
        if (idle && (!wasIdle_ || seconds < lastSeconds_)) {
            started_ = true;
            fast_ = fastBall && *fastBall;
        }
        if (!idle) started_ = false;
        wasIdle_ = idle;
        lastSeconds_ = seconds;
        const bool running = started_ && seconds < kSeconds && anim_->enabled();
        ShowHandBall(running);
        if (!running) return;
        const float u = seconds / kSeconds;
        // Full pace early, the last stride shortened into the gather.
        const float left = (1.0f - u) * (1.0f - u * 0.35f);
        const float phase = u * kStrides * 6.2831853f;
        const float swing = std::sin(phase) * (1.0f - u * u);
        const float bounce = std::fabs(std::sin(phase)) * (1.0f - u);
        for (int i = 0; i < kJoints; ++i) saved_[i] = {joints_[i]->localPosition(), joints_[i]->localRotation()};
        saved_ok_ = true;
        // The figure faces down the pitch along its local +z: behind the mark is -z. Only a
        // shift, so the hand the IK put on the ball stays on the ball's drawn twin.
        // The fast ball's bound: up and down again over the last part, knees tucked, the front
        // arm going up high as he lands in the gather.
        const float leap = fast_ ? std::sin(3.1415927f * std::clamp((u - kLeapFrom) / (1.0f - kLeapFrom), 0.0f, 1.0f)) : 0.0f;
        const float armUp = fast_ ? std::clamp((u - 0.5f) / 0.5f, 0.0f, 1.0f) : 0.0f;
        const Vec3 shift(0.0f, 0.25f * bounce - 0.2f * (1.0f - u) + kLeapHeight * leap,
                         -(fast_ ? kFastLength : kLength) * left);
        joints_[0]->SetLocalPosition(saved_[0].position + shift);
        Turn(1, {-45.0f * swing - 50.0f * leap, 0, 0});
        Turn(2, {45.0f * swing - 20.0f * leap, 0, 0});
        Turn(3, {50.0f * std::max(0.0f, swing) + 15.0f * (1.0f - u) + 70.0f * leap, 0, 0});
        Turn(4, {50.0f * std::max(0.0f, -swing) + 15.0f * (1.0f - u) + 40.0f * leap, 0, 0});
        Turn(5, {glm::mix(40.0f * swing, -165.0f, armUp), 0, 0});
        if (ball_) handBall->SetPosition(ball_->position() + object().rotation() * shift);
    }

private:
    static constexpr int kJoints = 6;
    struct Pose {
        Vec3 position;
        Quat rotation;
    };

    static MeshRenderer* Drawn(SceneObject* o) { return o ? o->GetComponent<MeshRenderer>() : nullptr; }

    void Turn(int i, Vec3 degrees) {
        joints_[i]->SetLocalRotation(saved_[i].rotation * Quat(glm::radians(degrees)));
    }

    void Restore() {
        if (!saved_ok_) return;
        for (int i = 0; i < kJoints; ++i) {
            joints_[i]->SetLocalPosition(saved_[i].position);
            joints_[i]->SetLocalRotation(saved_[i].rotation);
        }
        saved_ok_ = false;
    }

    void ShowHandBall(bool running) {
        if (running == handBall->activeSelf()) return;
        handBall->SetActive(running);
        if (MeshRenderer* drawn = Drawn(ball_)) drawn->SetEnabled(!running);
    }

    Animator* anim_ = nullptr;
    SceneObject* ball_ = nullptr;
    SceneObject* joints_[kJoints] = {};
    Pose saved_[kJoints];
    bool saved_ok_ = false;
    bool wasIdle_ = true;
    bool started_ = true;
    bool fast_ = false;
    float lastSeconds_ = 0.0f;
};

TransitionDef OnTrigger(const std::string& from, const std::string& to, const std::string& trigger,
                        float duration = 0.1f) {
    TransitionDef t;
    t.from = from;
    t.to = to;
    t.conditions.push_back({trigger, ConditionMode::Trigger, 0.0f});
    t.duration = duration;
    return t;
}

TransitionDef AtEnd(const std::string& from, const std::string& to, float duration = 0.15f) {
    TransitionDef t;
    t.from = from;
    t.to = to;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = duration;
    return t;
}

// The batter's upper body at one moment of the swing; the hips and legs share one path.
struct SwingPose {
    Vec3 spine, chest, rightUpperArm, rightForearm, rightHand, leftUpperArm, leftForearm, leftHand;
};

// Both hands on the handle at the front thigh, the blade resting by the back toe.
const SwingPose kGuard{{20, -4, 0}, {8, -21, -16}, {-26, -4, 2}, {-2, 0, 0},
                       {4, -21, 28}, {-10, 72, -15}, {-55, 0, 0}, {-2, 0, 10}};
const SwingPose kBackLift{{18, 0, 0}, {0, -45, 0}, {-150, 0, 20}, {-50, 0, 0}, {0, 0, 0}, {-140, 0, -15}, {-50, 0, 0}, {0, 0, 0}};
// The blade upright in front of the pads, its face to the bowler, both hands on the handle and
// level with the line the ball comes down: where a hit ball leaves the bat (BladeGuide turns the
// blade onto the ball itself).
const SwingPose kContactPose{{-10, -12, 0}, {12, -27, 13}, {-18, -41, 18}, {-65, 0, 0},
                             {71, -17, -44}, {-45, 32, -1}, {-8, 0, 0}, {0, 0, 2}};
// Round over the front shoulder, the blade pointing away toward leg (right as the camera sees it).
const SwingPose kFinishRight{{25, 2, 0}, {3, -4, 15}, {-181, 27, -79}, {-86, 0, 0},
                             {-39, -26, 11}, {-178, -2, -5}, {-130, 0, 0}, {-21, 0, 0}};
// High through the off side (left as the camera sees it).
const SwingPose kFinishLeft{{15, -12, 0}, {25, -19, -15}, {-64, -10, -5}, {-105, 0, 0},
                            {-11, -4, 10}, {-94, 17, 28}, {-45, 0, 0}, {-1, 0, 3}};

JointTrack Held(const std::string& joint, Vec3 angles) { return Rotation(joint, {K(0, angles), K(2, angles)}); }

// Seconds into the swing: the back-lift's top; the contact and the finish are kSwingContactAt
// and kSwingLength.
constexpr float kBackLiftAt = 0.15f;
constexpr float kContactAt = kSwingContactAt;

AnimationClip Swing(const std::string& name, const SwingPose& finish) {
    const float hip = kFigure.HipHeight();
    const SwingPose* poses[] = {&kGuard, &kBackLift, &kContactPose, &finish};
    const float times[] = {0.0f, kBackLiftAt, kContactAt, kSwingLength};
    auto track = [&](const char* joint, Vec3 SwingPose::*part) {
        std::vector<Keyframe> keys;
        for (int i = 0; i < 4; ++i) keys.push_back(K(times[i], poses[i]->*part));
        return Rotation(joint, std::move(keys));
    };
    AnimationClip clip;
    clip.name = name;
    clip.length = kSwingLength;
    clip.tracks = {
        Position(HumanoidFigure::kHips, {K(0, {0, hip - 0.15f, 0}), K(kContactAt, {0, hip - 0.25f, 0.2f}),
                                         K(kSwingLength, {0, hip - 0.1f, 0.3f})}),
        track(HumanoidFigure::kSpine, &SwingPose::spine),
        track(HumanoidFigure::kChest, &SwingPose::chest),
        track(HumanoidFigure::kRightUpperArm, &SwingPose::rightUpperArm),
        track(HumanoidFigure::kRightForearm, &SwingPose::rightForearm),
        track(HumanoidFigure::kRightHand, &SwingPose::rightHand),
        track(HumanoidFigure::kLeftUpperArm, &SwingPose::leftUpperArm),
        track(HumanoidFigure::kLeftForearm, &SwingPose::leftForearm),
        track(HumanoidFigure::kLeftHand, &SwingPose::leftHand),
        // The front foot strides down the pitch, toward the bowler, into the stroke; the knee
        // bends no further toward the line of the stumps than in the stance, so a ball that beats
        // the bat passes the pad.
        Rotation(HumanoidFigure::kLeftThigh,
                 {K(0, {-12, 0, -6}), K(kContactAt, {-12, 0, -24}), K(kSwingLength, {-10, 0, -20})}),
        Rotation(HumanoidFigure::kLeftShin,
                 {K(0, {18, 0, 0}), K(kContactAt, {16, 0, 0}), K(kSwingLength, {14, 0, 0})}),
    };
    return clip;
}

std::shared_ptr<const AnimatorController> BatterController() {
    // The guard crouches the hips a little below standing height.
    const float hip = kFigure.HipHeight();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"Init", ParameterType::Trigger, 0},
                     {"Hit", ParameterType::Trigger, 0},
                     {"isHitting", ParameterType::Trigger, 0},
                     {"Speed", ParameterType::Float, 1.0f},
                     {kSwingLeftParameter, ParameterType::Bool, 0.0f}};

    AnimationClip stance;
    stance.name = "Stance";
    stance.length = 2.0f;
    stance.loop = true;
    stance.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 0.15f, 0}), K(1, {0, hip - 0.2f, 0}), K(2, {0, hip - 0.15f, 0})}),
        Held(HumanoidFigure::kSpine, kGuard.spine),
        // A slight settle of the shoulders while he waits.
        Rotation(HumanoidFigure::kChest, {K(0, kGuard.chest), K(1, kGuard.chest + Vec3(0, -4, 0)), K(2, kGuard.chest)}),
        Held(HumanoidFigure::kRightUpperArm, kGuard.rightUpperArm),
        Held(HumanoidFigure::kRightForearm, kGuard.rightForearm),
        Held(HumanoidFigure::kRightHand, kGuard.rightHand),
        Held(HumanoidFigure::kLeftUpperArm, kGuard.leftUpperArm),
        Held(HumanoidFigure::kLeftForearm, kGuard.leftForearm),
        Held(HumanoidFigure::kLeftHand, kGuard.leftHand),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {-12, 0, 6}), K(2, {-12, 0, 6})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {18, 0, 0}), K(2, {18, 0, 0})}),
        Rotation(HumanoidFigure::kLeftThigh, {K(0, {-12, 0, -6}), K(2, {-12, 0, -6})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {18, 0, 0}), K(2, {18, 0, 0})}),
    };

    // Back-lift, down through the line of the ball with both hands on the handle, and a high
    // finish on the side of the button pressed, as the player sees it from the bowler's end.
    AnimationClip swingRight = Swing("Swing", kFinishRight);
    AnimationClip swingLeft = Swing("SwingLeft", kFinishLeft);
    c->clips = {stance, swingRight, swingLeft};
    c->states = {{"Hitter_Idle", "Stance", 1.0f, ""},
                 {"Swing", "Swing", 1.0f, "Speed"},
                 {"SwingLeft", "SwingLeft", 1.0f, "Speed"}};
    c->defaultState = "Hitter_Idle";
    c->transitions = {OnTrigger("", "Hitter_Idle", "Init")};
    for (const char* trigger : {"Hit", "isHitting"}) {
        TransitionDef right = OnTrigger("Hitter_Idle", "Swing", trigger, 0.05f);
        right.conditions.push_back({kSwingLeftParameter, ConditionMode::IfNot, 0.0f});
        TransitionDef left = OnTrigger("Hitter_Idle", "SwingLeft", trigger, 0.05f);
        left.conditions.push_back({kSwingLeftParameter, ConditionMode::If, 0.0f});
        c->transitions.push_back(right);
        c->transitions.push_back(left);
    }
    c->transitions.push_back(AtEnd("Swing", "Hitter_Idle", 0.4f));
    c->transitions.push_back(AtEnd("SwingLeft", "Hitter_Idle", 0.4f));
    return c;
}

std::shared_ptr<const AnimatorController> BowlerController() {
    const float hip = kFigure.HipHeight();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isThrow", ParameterType::Trigger, 0}, {"Init", ParameterType::Trigger, 0}};

    AnimationClip idle;
    idle.name = "BowlerIdle";
    idle.length = kBowlerIdleSeconds;
    idle.loop = true;
    // Back at the start of a delivery: the match camera returns to its opening offsets.
    idle.events = {{0.0f, "InitialCamera"}};
    idle.tracks = {
        Rotation(HumanoidFigure::kRightUpperArm, {K(0, {-15, 0, 8}), K(1, {-18, 0, 8}), K(2, {-15, 0, 8})}),
        Rotation(HumanoidFigure::kRightForearm, {K(0, {-40, 0, 0}), K(2, {-40, 0, 0})}),
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {-10, 0, -8}), K(2, {-10, 0, -8})}),
        Position(HumanoidFigure::kHips, {K(0, {0, hip, 0}), K(1, {0, hip - 0.04f, 0}), K(2, {0, hip, 0})}),
    };

    // A windmill of the bowling arm: back, over the top (release), and down through.
    AnimationClip bowl;
    bowl.name = "Bowl";
    bowl.length = 1.0f;
    bowl.tracks = {
        Rotation(HumanoidFigure::kRightUpperArm,
                 {K(0, {-15, 0, 8}), K(0.3f, {90, 0, 8}), K(0.55f, {170, 0, 4}), K(kReleaseAt, {200, 0, 2}),
                  K(0.8f, {280, 0, 4}), K(1.0f, {330, 0, 8})}),
        Rotation(HumanoidFigure::kRightForearm,
                 {K(0, {-40, 0, 0}), K(0.3f, {0, 0, 0}), K(1.0f, {-10, 0, 0})}),
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {-10, 0, -8}), K(0.3f, {-170, 0, -10}),
                                                 K(0.6f, {-120, 0, -10}), K(1.0f, {-20, 0, -8})}),
        Rotation(HumanoidFigure::kSpine,
                 {K(0, {0, 0, 0}), K(0.3f, {-12, 0, 0}), K(0.7f, {20, 0, 0}), K(1.0f, {28, 0, 0})}),
        Rotation(HumanoidFigure::kLeftThigh,
                 {K(0, {0, 0, 0}), K(0.4f, {-35, 0, 0}), K(0.7f, {-20, 0, 0}), K(1.0f, {-10, 0, 0})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {0, 0, 0}), K(0.5f, {15, 0, 0}), K(1.0f, {30, 0, 0})}),
    };
    // At the release the ball leaves the hand (the camera turns to it) and is launched.
    bowl.events = {{kReleaseAt, "BallParentChange"}, {kReleaseAt, "Throw"}};

    AnimationClip after;
    after.name = "FollowThrough";
    after.length = 1.0f;
    after.loop = true;
    after.tracks = {
        Rotation(HumanoidFigure::kRightUpperArm, {K(0, {330, 0, 8}), K(1, {330, 0, 8})}),
        Rotation(HumanoidFigure::kSpine, {K(0, {28, 0, 0}), K(1, {24, 0, 0})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {30, 0, 0}), K(1, {30, 0, 0})}),
    };
    for (AnimationClip* clip : {&idle, &bowl, &after}) CarryBallLikeTheRightArm(*clip);
    c->clips = {idle, bowl, after};
    c->states = {{"Bowler_Idle", "BowlerIdle", 1.0f, ""},
                 {"Throw", "Bowl", 1.0f, ""},
                 {"AfterThrow", "FollowThrough", 1.0f, ""}};
    c->defaultState = "Bowler_Idle";
    // A second "isThrow" in one delivery is swallowed after the throw instead of bowling again.
    c->transitions = {OnTrigger("", "Bowler_Idle", "Init", 0.1f),
                      OnTrigger("Bowler_Idle", "Throw", "isThrow", 0.05f), AtEnd("Throw", "AfterThrow", 0.1f),
                      OnTrigger("AfterThrow", "AfterThrow", "isThrow", 0.0f)};
    return c;
}

// Crouched behind the stumps; "isHitting" rises into the take, which calls "CatchBall" as the
// gloves close.
std::shared_ptr<const AnimatorController> KeeperController() {
    // The crouch drops the hips well below standing height; the take rises most of the way.
    const float hip = kFigure.HipHeight();
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isHitting", ParameterType::Trigger, 0}};
    AnimationClip crouch;
    crouch.name = "Crouch";
    crouch.length = 1.5f;
    crouch.loop = true;
    crouch.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 1.2f, 0}), K(0.75f, {0, hip - 1.25f, 0}), K(1.5f, {0, hip - 1.2f, 0})}),
        Rotation(HumanoidFigure::kLeftThigh, {K(0, {-70, 0, -10}), K(1.5f, {-70, 0, -10})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {-70, 0, 10}), K(1.5f, {-70, 0, 10})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {80, 0, 0}), K(1.5f, {80, 0, 0})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {80, 0, 0}), K(1.5f, {80, 0, 0})}),
        Rotation(HumanoidFigure::kSpine, {K(0, {25, 0, 0}), K(1.5f, {25, 0, 0})}),
        Rotation(HumanoidFigure::kRightUpperArm, {K(0, {-50, 0, 10}), K(1.5f, {-50, 0, 10})}),
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {-50, 0, -10}), K(1.5f, {-50, 0, -10})}),
    };
    AnimationClip take;
    take.name = "Take";
    take.length = 0.8f;
    take.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 1.2f, 0}), K(0.25f, {0, hip - 0.3f, 0}), K(0.8f, {0, hip - 0.2f, 0})}),
        Rotation(HumanoidFigure::kLeftThigh,
                 {K(0, {-70, 0, -10}), K(0.25f, {-25, 0, -6}), K(0.8f, {-15, 0, -4})}),
        Rotation(HumanoidFigure::kRightThigh,
                 {K(0, {-70, 0, 10}), K(0.25f, {-25, 0, 6}), K(0.8f, {-15, 0, 4})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {80, 0, 0}), K(0.25f, {35, 0, 0}), K(0.8f, {20, 0, 0})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {80, 0, 0}), K(0.25f, {35, 0, 0}), K(0.8f, {20, 0, 0})}),
        Rotation(HumanoidFigure::kRightUpperArm,
                 {K(0, {-50, 0, 10}), K(0.25f, {-85, 0, 6}), K(0.8f, {-60, 0, 8})}),
        Rotation(HumanoidFigure::kLeftUpperArm,
                 {K(0, {-50, 0, -10}), K(0.25f, {-85, 0, -6}), K(0.8f, {-60, 0, -8})}),
    };
    take.events = {{0.3f, "CatchBall"}};
    c->clips = {crouch, take};
    c->states = {{"Keeper_Idle", "Crouch", 1.0f, ""}, {"Take", "Take", 1.0f, ""}};
    c->defaultState = "Keeper_Idle";
    c->transitions = {OnTrigger("Keeper_Idle", "Take", "isHitting", 0.05f),
                      AtEnd("Take", "Keeper_Idle", 0.3f)};
    return c;
}

// Seconds of the walk in: three strides, then the settle into the ready stance, well inside the
// second the bowler waits plus his approach to the release.
constexpr float kStride = 0.35f;
constexpr float kSettledAt = 1.4f;
// How far behind his place the walk starts (1.75 m).
constexpr float kWalkInDistance = 7.0f;

// Three strides in toward the bat that end in the ready stance on the fielder's place. Only the
// hips move: the figure's own object, which the play and the return throw read, stays put.
AnimationClip WalkIn() {
    const float hip = kFigure.HipHeight();
    const float s = kStride;
    const float stepsEnd = 3 * s;
    const float d = kWalkInDistance;
    AnimationClip walk;
    walk.name = "WalkIn";
    walk.length = kSettledAt;
    // Up over the standing leg mid-stride, down as the front foot lands; slowing into the crouch.
    walk.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 0.08f, -d}), K(0.5f * s, {0, hip, -0.85f * d}), K(s, {0, hip - 0.08f, -0.6f * d}),
                  K(1.5f * s, {0, hip, -0.45f * d}), K(2 * s, {0, hip - 0.08f, -0.27f * d}),
                  K(2.5f * s, {0, hip, -0.12f * d}), K(stepsEnd, {0, hip - 0.12f, -0.04f * d}),
                  K(kSettledAt, {0, hip - 0.3f, 0})}),
        Rotation(HumanoidFigure::kSpine, {K(0, {6, 0, 0}), K(stepsEnd, {8, 0, 0}), K(kSettledAt, {15, 0, 0})}),
        Rotation(HumanoidFigure::kChest, {K(0, {0, 0, 0}), K(kSettledAt, {0, 0, 0})}),
        // Legs: each thigh swings through while the other carries; the swinging knee bends.
        Rotation(HumanoidFigure::kLeftThigh, {K(0, {-25, 0, -3}), K(s, {20, 0, -3}), K(2 * s, {-25, 0, -3}),
                                              K(stepsEnd, {8, 0, -5}), K(kSettledAt, {-15, 0, -8})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {20, 0, 3}), K(s, {-25, 0, 3}), K(2 * s, {20, 0, 3}),
                                               K(stepsEnd, {-22, 0, 5}), K(kSettledAt, {-15, 0, 8})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {5, 0, 0}), K(s, {8, 0, 0}), K(1.5f * s, {45, 0, 0}),
                                             K(2 * s, {5, 0, 0}), K(stepsEnd, {12, 0, 0}), K(kSettledAt, {25, 0, 0})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {8, 0, 0}), K(0.5f * s, {45, 0, 0}), K(s, {5, 0, 0}),
                                              K(2 * s, {8, 0, 0}), K(2.5f * s, {45, 0, 0}), K(stepsEnd, {10, 0, 0}),
                                              K(kSettledAt, {25, 0, 0})}),
        // Arms swing against the legs, and come in front for the ready stance.
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {15, 0, -8}), K(s, {-30, 0, -8}), K(2 * s, {15, 0, -8}),
                                                 K(stepsEnd, {-25, 0, -10}), K(kSettledAt, {-20, 0, -12})}),
        Rotation(HumanoidFigure::kRightUpperArm, {K(0, {-30, 0, 8}), K(s, {15, 0, 8}), K(2 * s, {-30, 0, 8}),
                                                  K(stepsEnd, {5, 0, 10}), K(kSettledAt, {-20, 0, 12})}),
        Rotation(HumanoidFigure::kLeftForearm, {K(0, {-20, 0, 0}), K(stepsEnd, {-25, 0, 0}), K(kSettledAt, {-35, 0, 0})}),
        Rotation(HumanoidFigure::kRightForearm, {K(0, {-20, 0, 0}), K(stepsEnd, {-25, 0, 0}), K(kSettledAt, {-35, 0, 0})}),
    };
    return walk;
}

// Standing ready in the deep; "isThrow" throws: the arm back, over the top (the ball leaves the
// hand as the return's camera change comes) and down through.
std::shared_ptr<const AnimatorController> FielderController() {
    const float hip = kFigure.HipHeight();
    constexpr float r = BallThrowControl::kWait;
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"isThrow", ParameterType::Trigger, 0}, {"WalkIn", ParameterType::Trigger, 0}};
    AnimationClip ready;
    ready.name = "Ready";
    ready.length = 2.0f;
    ready.loop = true;
    ready.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 0.3f, 0}), K(1, {0, hip - 0.34f, 0}), K(2, {0, hip - 0.3f, 0})}),
        Rotation(HumanoidFigure::kSpine, {K(0, {15, 0, 0}), K(2, {15, 0, 0})}),
        Rotation(HumanoidFigure::kChest, {K(0, {0, 0, 0}), K(2, {0, 0, 0})}),
        Rotation(HumanoidFigure::kRightUpperArm, {K(0, {-20, 0, 12}), K(2, {-20, 0, 12})}),
        Rotation(HumanoidFigure::kRightForearm, {K(0, {-35, 0, 0}), K(2, {-35, 0, 0})}),
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {-20, 0, -12}), K(2, {-20, 0, -12})}),
        Rotation(HumanoidFigure::kLeftForearm, {K(0, {-35, 0, 0}), K(2, {-35, 0, 0})}),
        Rotation(HumanoidFigure::kLeftThigh, {K(0, {-15, 0, -8}), K(2, {-15, 0, -8})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {-15, 0, 8}), K(2, {-15, 0, 8})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {25, 0, 0}), K(2, {25, 0, 0})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {25, 0, 0}), K(2, {25, 0, 0})}),
    };
    AnimationClip toss;
    toss.name = "Throw";
    toss.length = 0.8f;
    toss.tracks = {
        Position(HumanoidFigure::kHips,
                 {K(0, {0, hip - 0.3f, 0}), K(r, {0, hip - 0.1f, 0.3f}), K(0.8f, {0, hip - 0.2f, 0.5f})}),
        Rotation(HumanoidFigure::kSpine, {K(0, {15, 0, 0}), K(0.5f * r, {-5, 0, 0}), K(r, {10, 0, 0}),
                                          K(r + 0.25f, {30, 0, 0}), K(0.8f, {20, 0, 0})}),
        Rotation(HumanoidFigure::kChest, {K(0, {0, 0, 0}), K(0.5f * r, {0, -35, 0}), K(r, {0, 10, 0}),
                                          K(r + 0.25f, {0, 30, 0}), K(0.8f, {0, 10, 0})}),
        // Past the vertical at the release: up and forward, toward the keeper.
        Rotation(HumanoidFigure::kRightUpperArm,
                 {K(0, {-20, 0, 12}), K(0.5f * r, {95, 0, 25}), K(r, {195, 0, 8}), K(r + 0.25f, {300, 0, 10}),
                  K(0.8f, {340, 0, 12})}),
        Rotation(HumanoidFigure::kRightForearm,
                 {K(0, {-35, 0, 0}), K(0.5f * r, {-80, 0, 0}), K(r, {-10, 0, 0}), K(r + 0.25f, {-20, 0, 0}),
                  K(0.8f, {-35, 0, 0})}),
        // The other arm points the way.
        Rotation(HumanoidFigure::kLeftUpperArm, {K(0, {-20, 0, -12}), K(0.5f * r, {-85, 0, -10}),
                                                 K(r + 0.25f, {-40, 0, -25}), K(0.8f, {-20, 0, -12})}),
        Rotation(HumanoidFigure::kLeftForearm, {K(0, {-35, 0, 0}), K(0.8f, {-35, 0, 0})}),
        Rotation(HumanoidFigure::kLeftThigh, {K(0, {-15, 0, -8}), K(r, {-40, 0, -8}), K(0.8f, {-25, 0, -8})}),
        Rotation(HumanoidFigure::kRightThigh, {K(0, {-15, 0, 8}), K(r, {10, 0, 8}), K(0.8f, {0, 0, 8})}),
        Rotation(HumanoidFigure::kLeftShin, {K(0, {25, 0, 0}), K(r, {35, 0, 0}), K(0.8f, {25, 0, 0})}),
        Rotation(HumanoidFigure::kRightShin, {K(0, {25, 0, 0}), K(r, {15, 0, 0}), K(0.8f, {25, 0, 0})}),
    };
    c->clips = {ready, toss, WalkIn()};
    c->states = {{"Fielder_Idle", "Ready", 1.0f, ""}, {"Throw", "Throw", 1.0f, ""}, {"WalkIn", "WalkIn", 1.0f, ""}};
    c->defaultState = "WalkIn";
    // No blend into the throw: its release pose comes on time. A new delivery cuts a return short.
    c->transitions = {OnTrigger("Fielder_Idle", "Throw", "isThrow", 0.0f),
                      AtEnd("Throw", "Fielder_Idle", 0.4f),
                      OnTrigger("Fielder_Idle", "WalkIn", "WalkIn", 0.1f),
                      OnTrigger("Throw", "WalkIn", "WalkIn", 0.1f),
                      OnTrigger("WalkIn", "WalkIn", "WalkIn", 0.0f),
                      AtEnd("WalkIn", "Fielder_Idle", 0.1f)};
    return c;
}

}  // namespace

Animator* AddFielderAction(SceneObject& fielder) {
    return fielder.AddComponent<Animator>(FielderController());
}

SceneObject* AddBat(Scene& scene, SceneObject& hand) {
    SceneObject* bat = scene.CreateObject("Bat", &hand);
    bat->SetLocalPosition({0, -0.5f * kBatLength, 0.1f});
    AddMesh(bat, MeshKind::Box, {0.42f, kBatLength, 0.16f}, {0.86f, 0.72f, 0.46f, 1});
    return bat;
}

namespace {

Figure BuildBattingFigure(Scene& scene, const std::string& name, Vec3 position, Vec3 eulerAngles, int number) {
    Figure f = BuildSkeleton(scene, name, position, eulerAngles, {0.95f, 0.95f, 0.92f, 1});
    FigureDress dress;
    dress.head = Headgear::Helmet;
    dress.trim = kBattingTrim;
    dress.pads = true;
    dress.number = number;
    DressFigure(scene, *f.root, dress);
    AddBat(scene, *f.rightHand);
    return f;
}

// Weight forward on bent knees, the bat held low in front in the right hand.
std::shared_ptr<const AnimatorController> NonStrikerController() {
    const float hip = kFigure.HipHeight();
    auto c = std::make_shared<AnimatorController>();
    AnimationClip ready;
    ready.name = "BackingUp";
    ready.length = 2.0f;
    ready.loop = true;
    ready.tracks = {
        Position(HumanoidFigure::kHips, {K(0, {0, hip - 0.25f, 0}), K(1, {0, hip - 0.28f, 0}), K(2, {0, hip - 0.25f, 0})}),
        Held(HumanoidFigure::kSpine, {14, 0, 0}),
        Held(HumanoidFigure::kRightUpperArm, {-25, 0, 10}),
        Held(HumanoidFigure::kRightForearm, {-30, 0, 0}),
        Held(HumanoidFigure::kLeftUpperArm, {-10, 0, -10}),
        Held(HumanoidFigure::kLeftForearm, {-25, 0, 0}),
        Held(HumanoidFigure::kLeftThigh, {-22, 0, -5}),
        Held(HumanoidFigure::kRightThigh, {-8, 0, 5}),
        Held(HumanoidFigure::kLeftShin, {28, 0, 0}),
        Held(HumanoidFigure::kRightShin, {14, 0, 0}),
    };
    c->clips = {ready};
    c->states = {{"NonStriker_Idle", "BackingUp", 1.0f, ""}};
    c->defaultState = "NonStriker_Idle";
    return c;
}

}  // namespace

Figure BuildBatter(Scene& scene, Vec3 position, Vec3 eulerAngles) {
    Figure f = BuildBattingFigure(scene, "Batter", position, eulerAngles, 18);
    f.animator = f.root->AddComponent<Animator>(BatterController());
    return f;
}

Figure BuildNonStriker(Scene& scene, Vec3 position, Vec3 eulerAngles) {
    Figure f = BuildBattingFigure(scene, kNonStrikerName, position, eulerAngles, 7);
    f.animator = f.root->AddComponent<Animator>(NonStrikerController());
    return f;
}

void HideNearCamera::Start() {
    head_ = object().Find(HumanoidFigure::kHead);
    chest_ = object().Find(HumanoidFigure::kChest);
    if (auto* skin = object().GetComponent<SkinnedMeshRenderer>()) drawn_.push_back(skin);
    // The face and the dress go with the body.
    std::vector<SceneObject*> open{&object()};
    while (!open.empty()) {
        SceneObject* at = open.back();
        open.pop_back();
        for (SceneObject* child : at->children()) open.push_back(child);
        if (at->name() != "Face" && at->name().rfind("Dress", 0) != 0) continue;
        if (auto* mesh = at->GetComponent<MeshRenderer>()) drawn_.push_back(mesh);
    }
}

void HideNearCamera::LateUpdate() {
    if (!camera || !head_ || !chest_) return;
    const Vec3 eye = camera->position();
    const float nearest = std::min(glm::distance(eye, head_->position()), glm::distance(eye, chest_->position()));
    const bool show = nearest >= distance;
    for (Component* c : drawn_)
        if (c->enabled() != show) c->SetEnabled(show);
}

Figure BuildKeeper(Scene& scene, Vec3 position, Vec3 eulerAngles) {
    Figure f = BuildSkeleton(scene, "Keeper", position, eulerAngles, kFieldingKit);
    FigureDress dress;
    dress.head = Headgear::Cap;
    dress.trim = kFieldingTrim;
    dress.pads = true;
    dress.keeperGloves = true;
    dress.number = 12;
    dress.skin = {0.62f, 0.44f, 0.3f, 1};
    DressFigure(scene, *f.root, dress);
    f.animator = f.root->AddComponent<Animator>(KeeperController());
    return f;
}

Figure BuildBowler(Scene& scene, Vec3 position, Vec3 eulerAngles) {
    Figure f = BuildSkeleton(scene, "Bowler", position, eulerAngles, kFieldingKit);
    FigureDress dress;
    dress.trim = kFieldingTrim;
    dress.number = 9;
    dress.hair = {0.3f, 0.2f, 0.1f, 1};
    DressFigure(scene, *f.root, dress);
    // The twin copies the joints it stands for, so the same keys pose it to the same bits.
    SceneObject* twinParent = f.root;
    for (const char* joint : {HumanoidFigure::kHips, HumanoidFigure::kSpine, HumanoidFigure::kChest}) {
        const SceneObject* drawn = f.root->Find(joint);
        SceneObject* twin =
            scene.CreateObject(twinParent == f.root ? kCarrierHips : drawn->name(), twinParent);
        twin->SetLocalPosition(drawn->localPosition());
        twin->SetLocalRotation(drawn->localRotation());
        twinParent = twin;
    }
    SceneObject* upper = scene.CreateObject("BallCarrier", twinParent);
    upper->SetLocalPosition(f.root->Find(HumanoidFigure::kRightUpperArm)->localPosition());
    SceneObject* lower = scene.CreateObject("Forearm", upper);
    lower->SetLocalPosition(f.root->Find(HumanoidFigure::kRightForearm)->localPosition());
    f.ballGrip = scene.CreateObject("Grip", lower);
    f.ballGrip->SetLocalPosition(f.rightHand->localPosition());
    SceneObject* palm = scene.CreateObject("Palm", f.rightHand);
    palm->SetLocalPosition(kBallInHand);
    SceneObject* handBall = scene.CreateObject("RunUpBall", f.root);
    AddMesh(handBall, MeshKind::Sphere, Vec3(0.3f), {0.75f, 0.08f, 0.1f, 1});
    handBall->SetActive(false);
    f.animator = f.root->AddComponent<Animator>(BowlerController());
    f.animator->SetIKChain(IKGoal::RightHand,
                           {HumanoidFigure::kRightUpperArm, HumanoidFigure::kRightForearm, kPalm});
    auto* runUp = f.root->AddComponent<RunUp>();
    runUp->grip = f.ballGrip;
    runUp->handBall = handBall;
    return f;
}

void TellFastBallsByTheRunUp(SceneObject& bowler, const bool* fastBall) {
    if (RunUp* runUp = bowler.GetComponent<RunUp>()) runUp->fastBall = fastBall;
}

}  // namespace scenes
