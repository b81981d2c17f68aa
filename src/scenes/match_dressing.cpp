#include "scenes/match_dressing.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "camera/mirror_camera.h"
#include "core/static_manager.h"
#include "dressing/change_uniform.h"
#include "core/ball.h"
#include "core/game_manager.h"
#include "core/point.h"
#include "dressing/crowd_cheer.h"
#include "dressing/crowd_controller.h"
#include "dressing/example.h"
#include "dressing/foroffset.h"
#include "dressing/ik_control.h"
#include "dressing/move_box.h"
#include "dressing/on_draw_gismoss.h"
#include "dressing/path_follower.h"
#include "dressing/temp.h"
#include "modes/team_db.h"
#include "platform/audio.h"
#include "platform/figure.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "scenes/match_layout.h"
#include "scenes/match_scene.h"
#include "scenes/figures.h"
#include "scenes/scene_kit.h"
#include "scenes/sound_bank.h"

using namespace engine;

namespace scenes {

namespace {

constexpr float kTau = 6.2831853f;

// Drawn only: no collider, so nothing here can meet the ball or a zone.
SceneObject* Shape(Scene& scene, const std::string& name, SceneObject* parent, Vec3 localPosition,
                   MeshKind mesh, Vec3 size, Color color) {
    SceneObject* obj = scene.CreateObject(name, parent);
    obj->SetLocalPosition(localPosition);
    AddMesh(obj, mesh, size, color);
    return obj;
}

Vec3 OnRing(float radius, float angle, float y) {
    return layout::kGroundCenter + Vec3(radius * std::sin(angle), y, radius * std::cos(angle));
}

// The kit follows the side the player chose, so it never draws on the match's random numbers.
int KitOfChosenTeam() {
    TeamDb db;
    const Team* team =
        StaticManager::selectedTeam.empty() ? nullptr : db.FindContaining(StaticManager::selectedTeam);
    return team ? static_cast<int>(team - db.teams.data()) % 3 : 0;
}

// Fielders, all under one parent whose name the kit changer looks for. They carry no collider: a
// hit ball flies past them untouched.
void BuildFielders(Scene& scene) {
    SceneObject* side = scene.CreateObject("WhiteTeam");
    // Few of them, each figure being some forty drawn pieces, stood where the runs go: point for
    // a single, mid-wicket for a two, deep cover for a three, and long-on, who chases a four to
    // the rope.
    const Vec3 spots[] = {{-40, 0, 36}, {62, 0, 58}, {-30, 0, 115}, {26, 0, 14}};
    int n = 0;
    for (Vec3 at : spots) {
        SceneObject* fielder = scene.CreateObject("Fielder" + std::to_string(++n), side);
        fielder->SetPosition(at);
        // Facing the batter.
        fielder->SetRotation(LookRotation(Vec3(-at.x, 0, -at.z)));
        HumanoidFigure rig = BuildHumanoidFigure(scene, *fielder, PlayerFigure());
        auto* skin = fielder->AddComponent<SkinnedMeshRenderer>();
        skin->segments = rig.segments;
        // White cloth: the kit texture gives the colour.
        skin->material().color = {1, 1, 1, 1};
        FigureDress dress;
        dress.head = Headgear::Cap;
        dress.trim = kFieldingTrim;
        dress.number = 2 + 3 * n;
        dress.skin = n == 2 ? Color{0.55f, 0.38f, 0.26f, 1} : Color{0.9f, 0.72f, 0.58f, 1};
        DressFigure(scene, *fielder, dress);
    }
    auto* kits = side->AddComponent<ChangeUniform>();
    kits->uniform = "KitMaroon";
    kits->uniform2 = "KitNavy";
    kits->uniform3 = "KitGreen";
    kits->pick = KitOfChosenTeam();
}

// A fixed mix of the seat's coordinates, so every match's crowd looks the same and the match's
// random numbers are never drawn on.
std::uint32_t SeatHash(int stand, int row, int column) {
    std::uint32_t h = static_cast<std::uint32_t>(stand) * 73856093u ^ static_cast<std::uint32_t>(row) * 19349663u ^
                      static_cast<std::uint32_t>(column) * 83492791u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

// The crowd rises and roars as a four or a six leaves the bat, while the ball is still in the
// air: for a six all of them, louder and for longer. It only reads the ball.
class CheerOnBoundary : public Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    CrowdCheer* cheer = nullptr;
    AudioSource* roar = nullptr;
    AudioClipPtr fourRoar, sixRoar;

    void Update() override {
        const Ball* ball = StaticManager::gameManager ? StaticManager::gameManager->ball : nullptr;
        const bool six = ball && ball->isHit && ball->point == Point::Six;
        const bool boundary = six || (ball && ball->isHit && ball->point == Point::Four);
        if (boundary && !wasBoundary_) {
            if (cheer) cheer->Cheer(six ? 1.0f : 0.6f);
            if (roar) roar->PlayOneShot(six ? sixRoar : fourRoar);
        }
        wasBoundary_ = boundary;
    }

private:
    bool wasBoundary_ = false;
};

// Rows of spectators seated on the face of every stand, in two frames shown in turn: in the
// second a different few are up on their feet and the rest shift in their seats, so the stands
// seem to move. Each frame is one crowd, drawn as one instanced mesh.
void BuildCrowdFrames(Scene& scene) {
    SceneObject* frames[2] = {scene.CreateObject("CrowdFrame1"), scene.CreateObject("CrowdFrame2")};
    CrowdRenderer* crowds[2] = {frames[0]->AddComponent<CrowdRenderer>(), frames[1]->AddComponent<CrowdRenderer>()};
    constexpr int kRows = 7, kColumns = 13;
    constexpr float kSeated = 4.3f;
    int index = 0;
    std::vector<CrowdMember> block[2];
    for (SceneObject* stand : scene.Roots()) {
        if (stand->name() != "Stand") continue;
        block[0].clear();
        block[1].clear();
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const std::uint32_t h = SeatHash(index, row, column);
                // Not every seat is taken.
                if (h % 11 == 0) continue;
                // On the stand's face toward the ground (+z), a little in from its edges.
                const float x = -14.3f + 28.6f * column / (kColumns - 1) + 0.3f * ((h >> 4) % 3 - 1.0f);
                const float y = -10.4f + 20.0f * row / (kRows - 1);
                CrowdMember m;
                m.position = stand->TransformPoint({x, y, 10.0f});
                const Vec3 toGround = layout::kGroundCenter - m.position;
                m.yaw = std::atan2(toGround.x, toGround.z);
                m.shirt = static_cast<int>((h >> 8) % 8);
                m.height = kSeated * (0.92f + 0.16f * static_cast<float>((h >> 12) % 16) / 15.0f);
                for (int f = 0; f < 2; ++f) {
                    CrowdMember shown = m;
                    // A different one in seven stands up in each frame.
                    if ((h >> (17 + 3 * f)) % 7 == 0) shown.height *= 1.4f;
                    // The second frame's seated shift a little along the row.
                    else if (f == 1) shown.position = stand->TransformPoint({x + 0.25f, y, 10.0f});
                    block[f].push_back(shown);
                }
            }
        for (int f = 0; f < 2; ++f) crowds[f]->AddBlock(block[f]);
        ++index;
    }
    frames[1]->SetActive(false);
    SceneObject* crowdDriver = scene.CreateObject("CrowdFlicker");
    auto* flicker = crowdDriver->AddComponent<CrowdController>();
    flicker->obj1 = frames[0];
    flicker->obj2 = frames[1];
    auto* cheer = crowdDriver->AddComponent<CrowdCheer>();
    for (CrowdRenderer* crowd : crowds) {
        crowd->waveCenter = layout::kGroundCenter;
        cheer->crowds.push_back(crowd);
    }
    auto* boundary = crowdDriver->AddComponent<CheerOnBoundary>();
    boundary->cheer = cheer;
    const SoundBank& sounds = Sounds(*scene.context().audio);
    boundary->roar = crowdDriver->AddComponent<AudioSource>();
    boundary->fourRoar = sounds.roarFour;
    boundary->sixRoar = sounds.roarSix;
}

// Boards along the rope behind the batter, where the match camera looks, with a sliding ticker.
void BuildAdBoards(Scene& scene) {
    for (int i = -3; i <= 3; ++i) {
        const float a = kTau / 2 + i * 0.11f;
        SceneObject* board =
            Shape(scene, "AdBoard", nullptr, Vec3(0.0f), MeshKind::Box, {16.5f, 2.4f, 0.4f}, {1, 1, 1, 1});
        board->SetPosition(OnRing(layout::kRopeRadius + 6, a, 1.2f));
        board->SetEulerAngles({0, glm::degrees(a), 0});
        Material& m = board->GetComponent<MeshRenderer>()->material();
        m.mainTexture = "AdTicker";
        m.mainTextureScale = {2.0f, 1.0f};
        board->AddComponent<Foroffset>();
    }
}

SceneObject* Walker(Scene& scene, const std::string& name, Vec3 at, Color shirt) {
    SceneObject* body = Shape(scene, name, nullptr, Vec3(0.0f), MeshKind::Capsule, {1.6f, 6.0f, 1.6f}, shirt);
    body->SetPosition(at + Vec3(0, 3.0f, 0));
    Shape(scene, "Head", body, {0, 3.6f, 0}, MeshKind::Sphere, {1.2f, 1.3f, 1.2f}, {0.86f, 0.66f, 0.5f, 1});
    return body;
}

// Spectators strolling the concourse between rope and stands, a groundsman rolling the outfield
// edge, and a blimp beyond the far stands.
void BuildWalkers(Scene& scene) {
    SceneObject* way = scene.CreateObject("Concourse");
    const int points = 16;
    std::vector<SceneObject*> ring;
    for (int i = 0; i < points; ++i) {
        SceneObject* p = scene.CreateObject("Way" + std::to_string(i), way);
        p->SetPosition(OnRing(layout::kRopeRadius + 11, i * kTau / points, 3.0f));
        ring.push_back(p);
    }
    const Color shirts[] = {{0.9f, 0.3f, 0.2f, 1},   {0.2f, 0.5f, 0.9f, 1},  {0.95f, 0.8f, 0.2f, 1},
                            {0.3f, 0.75f, 0.35f, 1}, {0.8f, 0.8f, 0.85f, 1}, {0.6f, 0.3f, 0.7f, 1}};
    for (int w = 0; w < 4; ++w) {
        // Each starts at its own place and walks its laps, some one way round, some the other.
        const int start = (w * 5 + 6) % points;
        auto* walk = Walker(scene, "Walker" + std::to_string(w),
                            ring[static_cast<size_t>(start)]->position() - Vec3(0, 3.0f, 0), shirts[w])
                         ->AddComponent<PathFollower>();
        walk->speed = 3.0f + 0.4f * w;
        const int step = w % 2 ? 1 : points - 1;
        for (int k = 1; k <= points * 6; ++k)
            walk->wayPoints.push_back(ring[static_cast<size_t>((start + k * step) % points)]);
    }

    // The groundsman's roller, shuttling along the rope behind the bowler; held on the grass.
    SceneObject* one = scene.CreateObject("RollerEnd1");
    one->SetPosition(OnRing(layout::kRopeRadius - 6, 0.25f, 0.0f));
    SceneObject* two = scene.CreateObject("RollerEnd2");
    two->SetPosition(OnRing(layout::kRopeRadius - 6, -0.25f, 0.0f));
    SceneObject* roller = Shape(scene, "Roller", nullptr, Vec3(0.0f), MeshKind::Cylinder, {2.4f, 4.0f, 2.4f},
                                {0.35f, 0.38f, 0.4f, 1});
    roller->SetPosition(two->position() + Vec3(0, 1.2f, 0));
    roller->SetEulerAngles({0, 0, 90});
    auto* shuttle = roller->AddComponent<MoveBox>();
    shuttle->one = one;
    shuttle->two = two;
    shuttle->speed = 4.0f;
    roller->AddComponent<temp>();

    // The capsule's long axis is its local y: laid on its side, nose along x, the way it swings.
    SceneObject* blimp =
        Shape(scene, "Blimp", nullptr, Vec3(0.0f), MeshKind::Capsule, {9, 30, 9}, {0.92f, 0.92f, 0.95f, 1});
    // High and far beyond the keeper's end, off to the off side the match camera looks across to
    // from the batter's side: from the rest, the run-up and the ride down the pitch alike, its
    // whole swing shows in the sky between the left score panel and the pause button, never
    // behind either. So far off, the ride down the pitch barely moves it in the picture.
    blimp->SetPosition(OnRing(layout::kRopeRadius + 500, kTau / 2 - 0.56f, 100.0f));
    blimp->SetEulerAngles({0, 0, 90});
    Shape(scene, "BlimpBand", blimp, {0, 0, 0}, MeshKind::Cylinder, {9.3f, 4.0f, 9.3f},
          {0.85f, 0.15f, 0.15f, 1});
    blimp->AddComponent<Example>();
}

// A big screen of mirror glass on posts behind the keeper, facing down the ground: it shows the
// ground as a reflection would. A camera just in front of it looks out at the pitch and draws into
// a small texture, flipped left-right by MirrorCamera, so the screen reads like a mirror.
void BuildBigScreen(Scene& scene) {
    // Beside the pause button and clear of the score panels, as the match camera sees it.
    const float a = kTau / 2 + 0.2f;
    const float radius = layout::kRopeRadius + 17;
    SceneObject* screen = scene.CreateObject("BigScreen");
    screen->SetPosition(OnRing(radius, a, 0.0f));
    screen->SetEulerAngles({0, glm::degrees(a), 0});
    // The posts, the dark frame, and the glass a little proud of it on the ground's side (-z).
    for (float x : {-12.0f, 12.0f})
        Shape(scene, "ScreenPost", screen, {x, 2.5f, 0.8f}, MeshKind::Cylinder, {1.2f, 5, 1.2f},
              {0.3f, 0.3f, 0.33f, 1});
    Shape(scene, "ScreenFrame", screen, {0, 16, 0}, MeshKind::Box, {42, 24.5f, 1.2f},
          {0.12f, 0.12f, 0.14f, 1});
    SceneObject* glass =
        Shape(scene, "ScreenGlass", screen, {0, 16, -0.7f}, MeshKind::Box, {39, 22, 0.2f}, {1, 1, 1, 1});
    // Facing away from the sun it gets only the sky's light: a brighter tint shows the picture.
    Material& picture = glass->GetComponent<MeshRenderer>()->material();
    picture.mainTexture = "BigScreen";
    picture.color = {1.3f, 1.3f, 1.35f, 1};
    // A drawn picture's first row is its bottom, a box face's first row its top.
    picture.mainTextureScale = {1.0f, -1.0f};
    picture.mainTextureOffset = {0.0f, 1.0f};

    SceneObject* lens = scene.CreateObject("BigScreenCamera", screen);
    lens->SetLocalPosition({0, 16, -3});
    // Narrow, as a mirror this far off shows only a slice of the ground: the batter, the keeper
    // and the bowler beyond.
    lens->LookAt({0, 3, 14});
    auto* camera = lens->AddComponent<Camera>();
    camera->fieldOfView = 11.0f;
    camera->nearClip = 1.0f;
    camera->farClip = 500.0f;
    // Drawn before the match camera, so the screen shows a fresh picture; small and at 15 pictures
    // a second, since the screen covers little of the window and each picture is one more pass
    // over the whole scene.
    camera->depth = -1;
    camera->targetTexture = "BigScreen";
    camera->targetWidth = 256;
    camera->targetHeight = 144;
    camera->refreshFrames = 4;
    auto* mirror = lens->AddComponent<MirrorCamera>();
    mirror->myCam = camera;
    mirror->SetMirror(-1);
}

}  // namespace

void DressMatchGround(Scene& scene, const MatchGround& ground) {
    // The bowler's right hand stays on the ball until he lets it go.
    auto* hold = ground.bowler->AddComponent<IKControl>();
    hold->ball = &ground.ball->object();
    hold->onlyWhileHeld = true;

    BuildFielders(scene);
    // The other batter, backed up at the bowler's end on the side away from the bowler's arm. The
    // delivery camera passes him on its way down the pitch.
    Figure partner = BuildNonStriker(scene, layout::kNonStrikerPosition, {0, 180, 0});
    if (SceneObject* camera = scene.FindByName("MatchCamera")) partner.root->AddComponent<HideNearCamera>()->camera = camera;
    BuildCrowdFrames(scene);
    BuildAdBoards(scene);
    BuildWalkers(scene);
    BuildBigScreen(scene);

    // Guides from the release to the first pitch spot and on to the stumps, seen with debug lines.
    SceneObject* release = scene.FindByName("CameraAnchor");
    if (release && ground.pitchSpots->childCount() > 0 && ground.stumpPoints->childCount() > 0) {
        auto* guide = scene.CreateObject("DeliveryGuide")->AddComponent<OnDrawGismoss>();
        guide->transforms = {release, ground.pitchSpots->Child(0), ground.stumpPoints->Child(0)};
        guide->color = {1.0f, 0.85f, 0.2f, 1.0f};
    }
}

namespace {

// The title's camera swings slowly back and forth around the ground, always on the pitch.
class TitleDrift : public Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    // Low at square leg, looking a little up past the pitch: the pitch and the figures fill the
    // band under the buttons, the stands and the sky the rest.
    Vec3 center{0.0f, 0.0f, 40.0f};
    Vec3 lookAt{0.0f, 22.0f, 40.0f};
    float radius = 64.0f, height = 6.0f;
    // Radians: the middle of the swing, how far either way, and seconds for a whole swing.
    float angle = 1.5708f, swing = 0.1f, period = 40.0f;

    void Update() override {
        const float a = angle + swing * std::sin(6.2831853f * time().realtimeSinceStartup() / period);
        object().SetPosition(center + Vec3(radius * std::sin(a), height, radius * std::cos(a)));
        object().LookAt(lookAt);
    }
};

}  // namespace

void BuildTitleBackdrop(Scene& scene, SceneObject& camera) {
    BuildStadium(scene);
    BuildMatchLight(scene, TimeOfDay::Afternoon);
    BuildFielders(scene);
    BuildCrowdFrames(scene);
    BuildAdBoards(scene);
    // The striker's stumps, the batter at the crease, the keeper behind him, and the bowler at
    // the top of his run-up.
    for (float x : {-0.38f, 0.0f, 0.38f})
        Box(scene, "Stump", {x, layout::kStumpHeight / 2, 0}, {0.16f, layout::kStumpHeight, 0.16f},
            {0.95f, 0.88f, 0.7f, 1}, false);
    BuildBatter(scene, layout::kBatterPosition, {0, 90, 0});
    BuildKeeper(scene, layout::kKeeperPosition, {0, 0, 0});
    SceneObject* bowler = scene.CreateObject("Bowler");
    bowler->SetPosition({0.9f, 0, layout::kBowlerZ + 12.0f});
    bowler->SetEulerAngles({0, 180, 0});
    HumanoidFigure rig = BuildHumanoidFigure(scene, *bowler, PlayerFigure());
    auto* skin = bowler->AddComponent<SkinnedMeshRenderer>();
    skin->segments = rig.segments;
    skin->material().color = kFieldingKit;
    FigureDress dress;
    dress.trim = kFieldingTrim;
    dress.number = 9;
    DressFigure(scene, *bowler, dress);
    auto* drift = camera.AddComponent<TitleDrift>();
    drift->Update();
}

}  // namespace scenes
