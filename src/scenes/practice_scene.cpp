// The practice scene "Practice", the nets: a pitcher bowls at a batter when a colour is chosen,
// which also lays out three marker stacks for that colour; a throw-down machine on the Space key
// lobs a second ball with its flight path drawn; the LOB control flies a third ball along a
// scripted arc from the pitcher's end, bouncing once. Nothing is scored; every ball comes back.
#include "scenes/practice_scene.h"

#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <string>

#include "camera/camera_controller.h"
#include "core/delivery_timing.h"
#include "core/nets_timing.h"
#include "core/pitcher_anim.h"
#include "core/select_possibility.h"
#include "core/start_anim.h"
#include "dressing/ik_control.h"
#include "flight/ball_launcher2.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "modes/practice_manager.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/figures.h"
#include "scenes/match_hud.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"
#include "scenes/throw_rig.h"
#include "ui/lesson_coach.h"
#include "ui/timing_feedback.h"

using namespace engine;

namespace scenes {

namespace {

constexpr float kPitcherZ = 60.0f;
// The pitcher's push, 50 x the distance from him to this point for one step, sends the ball on
// level at about 39 units a second: under the ground's gravity it pitches some 12 short of the
// batter and reaches him on the bounce.
constexpr Vec3 kPushTarget{1.3f, 0.0f, 13.0f};
// The batter starts his swing when the ball gets here.
constexpr float kSwingStartZ = 4.0f;
// The nets' camera chases the ball down the middle of the nets from behind and high above it
// (5 above once the release drops it by 8), so it passes over the pitcher's head and the machine,
// and past the ball its line of sight comes down onto the strip in front of the stumps: the ball
// is read against the pitch right up to the bat. It stops 24 short of the stumps, well clear of
// the batter and the back net, and watches the ball from there.
constexpr Vec3 kNetsCameraOffset{0.0f, 13.0f, 26.0f};
constexpr float kNetsCameraNearestZ = 24.0f;
constexpr Vec3 kMachinePosition{3.0f, 2.5f, 34.0f};
constexpr Vec3 kMachineTarget{0.2f, 0.0f, 7.0f};
// The ground's own gravity, so the pitcher's balls fly alike whether or not the machine has thrown.
constexpr float kMachineGravity = -9.81f;
constexpr float kMachineArc = 6.0f;
// Light steel: a machine, not one more marker.
constexpr Color kMachineColour{0.62f, 0.65f, 0.7f, 1};

// The colour controls' colours, which the markers take when one is pressed.
constexpr std::array<Color, 3> kChoiceColours{{{0.15f, 0.6f, 0.3f, 1}, {0.9f, 0.55f, 0.15f, 1}, {0.8f, 0.2f, 0.2f, 1}}};
constexpr Color kUnchosen{0.92f, 0.92f, 0.9f, 1};

// The lob's arc, in the order flown: release at the pitcher's end (beside and ahead of him, so
// the camera behind sees it leave), its top, the bounce on the strip, the top of the bounce, and
// the back net, past the batter's open side, where it stays caught in view (the last frame may
// carry it a little past its marker: into the net, not under the strip).
constexpr std::array<Vec3, 5> kLobPoints{{
    {-2.8f, 5.0f, 54.0f},
    {-1.2f, 13.0f, 34.0f},
    {0.4f, 0.2f, 14.0f},
    {1.0f, 3.2f, 4.5f},
    {1.8f, 1.6f, -7.5f},
}};
// Units a second along the markers: about two seconds from release to rest.
constexpr float kLobSpeed = 45.0f;
constexpr float kLobStreak = 5.0f;
// Seconds of the lob's flight until it first reaches `z`: the follower moves evenly along each
// segment's chord, at the lob's speed along its markers.
float LobSecondsTo(float z) {
    float seconds = 0.0f;
    for (size_t i = 0; i + 2 < kLobPoints.size(); i += 2) {
        const Vec3 a = kLobPoints[i], b = kLobPoints[i + 1], c = kLobPoints[i + 2];
        const float duration = (glm::length(b - a) + glm::length(c - b)) / kLobSpeed;
        if (a.z != c.z && (a.z - z) * (c.z - z) <= 0.0f) return seconds + duration * (a.z - z) / (a.z - c.z);
        seconds += duration;
    }
    return seconds;
}

// The lob is watched from behind and above, as the pitcher's balls are.
constexpr Vec3 kLobView{0.0f, 3.0f, 26.0f};

Rigidbody* PracticeBall(Scene& scene, const std::string& name, SceneObject* parent, Vec3 localPosition,
                        Color color) {
    BallDef ball;
    ball.name = name;
    ball.parent = parent;
    ball.localPosition = localPosition;
    ball.color = color;
    return BuildBall(scene, ball);
}

void BuildNets(Scene& scene) {
    Box(scene, "Ground", {0, -0.25f, 30}, {120, 0.3f, 140}, {0.22f, 0.52f, 0.2f, 1}, true);
    // The nets' strip: the pitch of the first bounce.
    Box(scene, "NetsPitch", {0, -0.1f, 30}, {10, 0.2f, 76}, {0.74f, 0.68f, 0.5f, 1}, true)
        ->SetTag("FirstTarget");
    // Netting: cords on a clear ground, a tile every 3 units, hung from posts and a top rail.
    constexpr Color kNetting{0.9f, 0.9f, 0.92f, 0.95f};
    constexpr Color kPost{0.3f, 0.32f, 0.34f, 1};
    for (float x : {-6.0f, 6.0f}) {
        SceneObject* net = Box(scene, "SideNet", {x, 6, 30}, {0.1f, 12, 76}, kNetting, false);
        Material& cords = net->GetComponent<MeshRenderer>()->material();
        cords.mainTexture = "Net";
        cords.mainTextureScale = {76.0f / 3.0f, 4.0f};
        Box(scene, "NetRail", {x, 12, 30}, {0.16f, 0.16f, 76}, kPost, false);
        for (int i = 0; i <= 6; ++i) {
            SceneObject* post = scene.CreateObject("NetPost");
            post->SetPosition({x, 6, -8 + 76.0f * static_cast<float>(i) / 6.0f});
            AddMesh(post, MeshKind::Cylinder, {0.24f, 12, 0.24f}, kPost);
        }
    }
    SceneObject* back = Box(scene, "BackNet", {0, 6, -8}, {12, 12, 0.1f}, kNetting, false);
    Material& backCords = back->GetComponent<MeshRenderer>()->material();
    backCords.mainTexture = "Net";
    backCords.mainTextureScale = {4.0f, 4.0f};
    Box(scene, "NetRail", {0, 12, -8}, {12, 0.16f, 0.16f}, kPost, false);
    for (float x : {-0.38f, 0.0f, 0.38f})
        Box(scene, "Stump", {x, layout::kStumpHeight / 2, 0}, {0.16f, layout::kStumpHeight, 0.16f},
            {0.95f, 0.88f, 0.7f, 1}, false);
}

// Three marker stacks and the six arrangements a colour chooses from, each row a little further up.
// The stacks are round, so they never read as the machine's box, and plain white until a colour
// control paints them its own colour.
void BuildMarkers(Scene& scene, SelectPossibility& select) {
    SceneObject** stacks[3] = {&select.stack1, &select.stack2, &select.stack3};
    for (int i = 0; i < 3; ++i) {
        *stacks[i] = scene.CreateObject("Stack" + std::to_string(i + 1));
        (*stacks[i])->SetPosition({(i - 1) * 2.0f, 0.3f, 20.0f});
        AddMesh(*stacks[i], MeshKind::Cylinder, {0.9f, 0.6f, 0.9f}, kUnchosen);
    }
    SceneObject** rows[6][3] = {
        {&select.pos1_1, &select.pos1_2, &select.pos1_3}, {&select.pos2_1, &select.pos2_2, &select.pos2_3},
        {&select.pos3_1, &select.pos3_2, &select.pos3_3}, {&select.pos4_1, &select.pos4_2, &select.pos4_3},
        {&select.pos5_1, &select.pos5_2, &select.pos5_3}, {&select.pos6_1, &select.pos6_2, &select.pos6_3},
    };
    SceneObject* presets = scene.CreateObject("MarkerRows");
    for (int r = 0; r < 6; ++r)
        for (int i = 0; i < 3; ++i) {
            SceneObject* p =
                scene.CreateObject("Pos" + std::to_string(r + 1) + "_" + std::to_string(i + 1), presets);
            // Rows fan out as they come nearer the batter: greens are wide and far, reds tight and close.
            p->SetPosition({(i - 1) * (3.2f - 0.4f * r), 0.3f, 24.0f - 2.5f * r});
            *rows[r][i] = p;
        }
}

// The batter is frozen until a colour is first chosen; a ball bowled before that (AGAIN, the
// machine) would leave him stuck at the start of his swing. Whatever comes, he plays it at the
// colours' pace and comes back to his guard.
class PlayAtPace : public Behaviour {
public:
    void OnTriggerEnter(SceneObject& /*other*/) override {
        hitter->SetSpeed(SelectPossibility::kHitterSpeed);
    }
    Animator* hitter = nullptr;
};

// Keeps the pitcher's camera from chasing the ball on past its stopping place, through the batter
// and the back net: after the chase has moved it, it is held there, still watching the ball.
class HoldNetsView : public Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void LateUpdate() override {
        if (!controller || !controller->enabled()) return;
        SceneObject& self = object();
        const Vec3 at = self.position();
        if (at.z >= nearestZ) return;
        self.SetPosition({at.x, at.y, nearestZ});
        if (controller->lookAtBall && controller->targetBall) self.LookAt(controller->targetBall->position());
    }
    CameraController* controller = nullptr;
    float nearestZ = 0.0f;
};

}  // namespace

namespace {

// The lesson over the nets: the nets' own controls give way to its caption, the "NOW" cue and
// SKIP; the hit buttons stay.
void AddLesson(Scene& scene, SceneObject* canvas, NetsTiming* batting, Rigidbody* ball, std::function<void()> bowl) {
    for (const char* control : {"Colours", "BowlAgain", "Lob", "MachineButton", "HintPanel", "MenuButton"})
        if (SceneObject* o = canvas->Find(control)) o->SetActive(false);
    auto* coach = canvas->AddComponent<LessonCoach>();
    coach->nets = batting;
    coach->bowl = std::move(bowl);
    coach->ready = [ball] { return ball->object().parent() != nullptr; };
    // Right of SKIP: the heading, and under it the coach's word, which may take two lines.
    Image* panel = Panel(scene, "LessonPanel", canvas, Anchored({0.5f, 0.0f}, {150, 40}, {1400, 160}), palette::kPanel);
    Label(scene, "Title", &panel->object(), Anchored({0.5f, 0.0f}, {0, 6}, {1360, 46}), "HOW TO BAT", kSmallestText,
          palette::kAccent);
    coach->caption = Label(scene, "Caption", &panel->object(), Anchored({0.5f, 1.0f}, {0, -8}, {1360, 100}), "",
                           kSmallestText, palette::kText);
    // Between the HIT buttons, under the timing strip: the camera keeps the ball in the middle of
    // the picture, and a cue there would hide the very ball it times.
    Image* cue = Panel(scene, "NowCue", canvas, Anchored({0.5f, 1.0f}, {0, -40}, {420, 170}), palette::kButton);
    Label(scene, "Text", &cue->object(), Stretch(), "NOW", 120, palette::kText);
    coach->cue = &cue->object();
    Button* skip = ButtonNode(scene, "SkipButton", canvas, Anchored({0.0f, 0.0f}, {40, 40}, {250, kThumb}), "SKIP",
                              palette::kButtonAlt, 44);
    skip->onClick = [coach] { coach->Skip(); };
}

void BuildNets(Scene& scene, bool lesson) {
    BuildNets(scene);
    Figure batter = BuildBatter(scene, layout::kBatterPosition, {0, 90, 0});
    Figure pitcher = BuildBowler(scene, {0.9f, 0, kPitcherZ}, {0, 180, 0});
    // Held where the bowling action carries it; the drawn hand reaches for it there.
    Rigidbody* ball = PracticeBall(scene, "Ball", pitcher.ballGrip, kBallInHand, {0.75f, 0.08f, 0.1f, 1});
    ball->SetKinematic(true);
    // Off while the ball is in the hand: the release starts it.
    ball->object().GetComponent<TrailRenderer>()->emitting = false;
    // The pitcher's right hand stays on the ball until he lets it go.
    auto* hold = pitcher.root->AddComponent<IKControl>();
    hold->ball = &ball->object();
    hold->onlyWhileHeld = true;

    SceneObject* cameraObj = scene.CreateObject("PracticeCamera");
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->farClip = 400.0f;
    SceneObject* anchor = scene.CreateObject("CameraAnchor");
    anchor->SetPosition(ball->object().position());
    cameraObj->SetPosition(anchor->position() + kNetsCameraOffset);
    cameraObj->LookAt(ball->object().position());
    // Following the ball from behind the pitcher, the camera passes through his head: not drawn then.
    pitcher.root->AddComponent<HideNearCamera>()->camera = cameraObj;
    auto* cameraController = cameraObj->AddComponent<CameraController>();
    cameraController->target = anchor;
    cameraController->targetBall = &ball->object();
    cameraController->camX = kNetsCameraOffset.x;
    cameraController->camY = kNetsCameraOffset.y;
    cameraController->camZ = kNetsCameraOffset.z;
    cameraController->lookAtBall = true;
    auto* heldView = cameraObj->AddComponent<HoldNetsView>();
    heldView->controller = cameraController;
    heldView->nearestZ = kNetsCameraNearestZ;

    // The pitcher's release pushes the ball down the nets and turns the camera onto it.
    SceneObject* pushTarget = scene.CreateObject("PushTarget");
    pushTarget->SetPosition(kPushTarget);
    auto* release = pitcher.root->AddComponent<Pitcher_Anim>();
    release->cameraController = cameraController;
    release->ball = &ball->object();
    release->target = pushTarget;

    SceneObject* machine =
        Box(scene, "Machine", kMachinePosition, {0.8f, 0.8f, 1.2f}, kMachineColour, false);
    // The machine stands on a post and crossed feet, not in the air.
    SceneObject* stand = scene.CreateObject("MachineStand");
    stand->SetPosition({kMachinePosition.x, (kMachinePosition.y - 0.4f) / 2, kMachinePosition.z});
    AddMesh(stand, MeshKind::Cylinder, {0.22f, kMachinePosition.y - 0.4f, 0.22f}, {0.3f, 0.32f, 0.34f, 1});
    for (Vec3 foot : {Vec3{1.6f, 0.12f, 0.22f}, Vec3{0.22f, 0.12f, 1.6f}})
        Box(scene, "MachineFoot", {kMachinePosition.x, 0.06f, kMachinePosition.z}, foot, {0.3f, 0.32f, 0.34f, 1},
            false);
    Rigidbody* machineBall =
        PracticeBall(scene, "MachineBall", machine, {0, 0, -0.9f}, {0.95f, 0.95f, 0.9f, 1});
    SceneObject* machineTarget = scene.CreateObject("MachineTarget");
    machineTarget->SetPosition(kMachineTarget);
    auto* launcher = machine->AddComponent<BallLauncher2>();
    launcher->ball = machineBall;
    launcher->target = machineTarget;
    launcher->gravity = kMachineGravity;
    launcher->h = kMachineArc;
    launcher->debugPath = true;

    // The lob: a drawn ball only, flown along its markers. Its own controller on the practice
    // camera takes the picture when the throw turns it onto the ball; the pitcher's controller,
    // whose offsets the pitcher's idle loop keeps resetting, waits meanwhile.
    std::vector<std::string> lobMarkers;
    for (size_t i = 0; i < kLobPoints.size(); ++i) lobMarkers.push_back("Lob" + std::to_string(i + 1));
    ThrowRig lobRig = AddThrowRig(scene, *cameraObj, "LobBall", {0.95f, 0.8f, 0.2f, 1}, "LobArc", lobMarkers);
    SceneObject* lobBall = lobRig.ball;
    lobBall->SetPosition(kLobPoints.front());
    for (size_t i = 0; i < kLobPoints.size(); ++i) lobRig.markers[i]->SetPosition(kLobPoints[i]);
    ParabolaController* lobFlight = lobRig.flight;
    lobFlight->Speed = kLobSpeed;
    // A short streak behind the lob, not a third of its arc at once.
    lobBall->GetComponent<TrailRenderer>()->lifetime = kLobStreak / kLobSpeed;
    CameraController* lobView = lobRig.view;
    BallThrowControl* lob = lobRig.control;

    SceneObject* nets = scene.CreateObject("Practice");
    auto* practice = nets->AddComponent<PracticeManager>();
    practice->ball = ball;
    practice->pitcher = pitcher.animator;
    practice->machineBall = machineBall;
    auto* events = pitcher.root->AddComponent<EventBinding>();
    events->Bind("Throw", [practice] { practice->OnRelease(); });
    events->Bind("InitialCamera", [cameraController] { cameraController->InitialCamera(); });

    SceneObject* swingStart =
        TriggerBox(scene, "SwingStartVolume", "Untagged", {0, 3, kSwingStartZ}, {8, 8, 0.4f});
    swingStart->AddComponent<StartAnim>()->hitter = batter.animator;
    swingStart->AddComponent<PlayAtPace>()->hitter = batter.animator;

    auto* select = nets->AddComponent<SelectPossibility>();
    select->start = true;
    select->hitter = batter.animator;
    select->pitcher = pitcher.animator;
    // The furthest arrangement until a colour is chosen.
    select->state = 6;
    BuildMarkers(scene, *select);

    // The pitcher's next ball gives the picture back to the pitcher's controller.
    auto watchPitcher = [cameraController, lobView] {
        lobView->SetEnabled(false);
        lobView->target = nullptr;
        cameraController->SetEnabled(true);
    };

    SceneObject* canvas = UiNode(scene, "Canvas", nullptr, Stretch());
    // Right of the MENU control in the top-left corner, as high as it, on a panel of its own so
    // it reads over the pale sky. The machine has a key only: a phone does without it.
    Image* hint = Panel(scene, "HintPanel", canvas, Anchored({0.5f, 0.0f}, {150, 40}, {1520, kThumb}), palette::kPanel);
    Label(scene, "Hint", &hint->object(), Anchored({0.5f, 0.0f}, {0, 12}, {1480, 56}),
          "Tap a colour to bowl, or LOB for a lob from the far end.", 44, palette::kText);
    Label(scene, "KeyHint", &hint->object(), Anchored({0.5f, 1.0f}, {0, -12}, {1480, 56}),
          "HIT as the ball reaches the bat. MACHINE or Space: the bowling machine.", kSmallestText, palette::kMuted);
    // Batting: the hit buttons, at the paths the match's keys press, judge each press of the
    // pitcher's ball as a match would and show the timing readout.
    auto* batting = scene.CreateObject("NetsTiming")->AddComponent<NetsTiming>();
    batting->ball = ball;
    for (const layout::Zone& z : layout::kZones)
        if (std::optional<Point> p = ZoneOfTag(z.tag)) batting->zonesFarZ.push_back({*p, z.farZ});
    batting->stumpsZ = layout::kWicketsFrontZ;
    SceneObject* hits = UiNode(scene, "HitButtons", canvas, Stretch());
    for (auto [name, anchor, x] : {std::tuple{"LeftHitButton", 0.0f, 40.0f}, std::tuple{"RightHitButton", 1.0f, -40.0f}})
        ButtonNode(scene, name, hits, Anchored({anchor, 1.0f}, {x, -40}, {300, 160}), "HIT", palette::kButton, 64)
            ->onClick = [batting] { batting->Press(); };
    TimingFeedback* feedback = AttachTimingFeedback(scene, canvas, &batting->timing, &batting->zone, nullptr);
    feedback->followsHelpSetting = false;
    Button* fire = ButtonNode(scene, "MachineButton", canvas, Anchored({0.0f, 1.0f}, {40, -240}, {300, 150}),
                              "MACHINE", palette::kPanelLight, 48);
    fire->onClick = [launcher, practice] {
        launcher->Launch();
        practice->MachineLaunched();
    };
    SceneObject* colours = UiNode(scene, "Colours", canvas, Anchored({0.5f, 1.0f}, {0, -40}, {1200, 170}));
    const std::array<SceneObject*, 3> markers{select->stack1, select->stack2, select->stack3};
    for (int i = 0; i < 3; ++i) {
        const char* colour = kPracticeColours[i];
        const Color shade = kChoiceColours[static_cast<size_t>(i)];
        Button* b = ButtonNode(scene, colour, colours, Anchored({i * 0.5f, 0.5f}, {0, 0}, {360, 150}), colour, shade, 56);
        b->onClick = [select, colour, shade, markers, watchPitcher] {
            watchPitcher();
            select->HitStart(colour);
            // The markers show the colour that laid them out.
            for (SceneObject* marker : markers) marker->GetComponent<MeshRenderer>()->material().color = shade;
        };
    }
    Button* again = ButtonNode(scene, "BowlAgain", canvas, Anchored({1.0f, 1.0f}, {-40, -240}, {320, 150}),
                               "AGAIN", palette::kButton, 52);
    again->onClick = [release, watchPitcher] {
        watchPitcher();
        release->ActiveApplyRootMotion();
    };
    Button* lobButton = ButtonNode(scene, "Lob", canvas, Anchored({1.0f, 1.0f}, {-40, -420}, {320, 150}),
                                   "LOB", palette::kButtonAlt, 52);
    lobButton->onClick = [cameraController, lobView, lob, lobFlight, lobBall, batterAnim = batter.animator] {
        // Until the throw's camera change the picture holds still and watches the ball in hand;
        // the change then drops the offset by 8, to the lob's view.
        lobView->target = nullptr;
        lobView->camX = kLobView.x;
        lobView->camY = kLobView.y + 8.0f;
        lobView->camZ = kLobView.z;
        cameraController->SetEnabled(false);
        lobView->SetEnabled(true);
        lobBall->GetComponent<MeshRenderer>()->SetEnabled(true);
        lobBall->GetComponent<TrailRenderer>()->Clear();
        // From the first marker again: a flight that ran before restarts, one that never ran
        // starts when the throw first enables it.
        lobFlight->SetEnabled(false);
        lobFlight->FollowParabola();
        lobBall->SetPosition(kLobPoints.front());
        lob->ThrowBall();
        // The drawn ball meets no volume: the batter, back in his stance and playing at the pace
        // a colour sets, starts his swing where he does at the pitcher's balls.
        batterAnim->SetTrigger("Init");
        batterAnim->SetSpeed(SelectPossibility::kHitterSpeed);
        lob->WaitThen(BallThrowControl::kWait + LobSecondsTo(kSwingStartZ),
                      [batterAnim] { batterAnim->SetTrigger("isHitting"); });
    };
    Button* menu = ButtonNode(scene, "MenuButton", canvas, Anchored({0.0f, 0.0f}, {40, 40}, {250, kThumb}),
                              "MENU", palette::kButtonAlt, 44);
    menu->onClick = [menu] { menu->object().context().scenes->LoadScene(kMenuScene); };
    if (lesson) {
        // Each lesson ball is a green one, bowled as the colour control bowls it.
        Button* green = canvas->Find("Colours")->Find("Green")->GetComponent<Button>();
        AddLesson(scene, canvas, batting, ball, [green] { green->onClick(); });
    }
}

}  // namespace

void BuildPracticeScene(Scene& scene) { BuildNets(scene, false); }

void BuildLessonScene(Scene& scene) { BuildNets(scene, true); }

}  // namespace scenes
