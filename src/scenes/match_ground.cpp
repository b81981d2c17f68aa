// The stadium of the match scenes: outfield, pitch, scoring zones, stumps, the two figures, the
// ball in the bowler's hand, run targets, crowd and the match camera.
#include <cmath>
#include <string>

#include "camera/camera_controller.h"
#include "camera/out_trigger.h"
#include "camera/outside_trigger.h"
#include "core/ball_catcher.h"
#include "core/lbw_stopper.h"
#include "core/pitcher.h"
#include "core/pitcher_anim.h"
#include "core/silinecek.h"
#include "core/start_anim.h"
#include "platform/audio.h"
#include "platform/figure.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "scenes/figures.h"
#include "scenes/match_dressing.h"
#include "scenes/match_layout.h"
#include "scenes/match_scene.h"
#include "scenes/scene_kit.h"
#include "scenes/sound_bank.h"

using namespace engine;

namespace scenes {

void BuildStadium(Scene& scene) {
    // The outfield sits just below the pitch, so the first bounce is always on the pitch.
    Box(scene, "Ground", {0, -0.25f, 30}, {460, 0.3f, 460}, {0.22f, 0.52f, 0.2f, 1}, true);
    for (int i = 0; i < 12; ++i) {
        // Mown stripes across the outfield: flat, since a box's shaded sides show as dark dashes
        // along every stripe's edge.
        SceneObject* stripe = scene.CreateObject("Stripe" + std::to_string(i));
        stripe->SetPosition({0, -0.08f, -160.0f + i * 32});
        AddMesh(stripe, MeshKind::Plane, {420, 0, 16}, {0.25f, 0.58f, 0.23f, 1});
    }
    SceneObject* pitch = Box(scene, "Pitch", {0, -0.1f, 38}, {12, 0.2f, 92}, {0.78f, 0.7f, 0.5f, 1}, true);
    pitch->SetTag("FirstTarget");
    for (float z : {4.0f, 0.0f, 72.0f, 76.0f})
        Box(scene, "Crease", {0, 0.005f, z}, {10, 0.01f, 0.12f}, {0.97f, 0.97f, 0.97f, 1}, false);
    // Boundary rope and the stands behind it.
    const float radius = layout::kRopeRadius;
    for (int i = 0; i < 36; ++i) {
        float a = i * 6.2831853f / 36.0f;
        Vec3 c{radius * std::sin(a), 0.3f, 30 + radius * std::cos(a)};
        SceneObject* rope = Box(scene, "Rope", c, {27, 0.6f, 0.6f}, {0.9f, 0.9f, 0.95f, 1}, false);
        rope->SetEulerAngles({0, glm::degrees(a), 0});
        Vec3 s{(radius + 30) * std::sin(a), 12, 30 + (radius + 30) * std::cos(a)};
        // Stands tinted in alternating club colours, full of a crowd: the texture's rows of
        // heads and shirts, tiled small enough to read as thousands of spectators.
        Color seat = i % 2 ? Color{1.0f, 0.82f, 0.82f, 1} : Color{0.82f, 0.88f, 1.0f, 1};
        SceneObject* stand = Box(scene, "Stand", s, {32, 24, 20}, seat, false);
        stand->SetEulerAngles({-20, glm::degrees(a) + 180.0f, 0});
        Material& crowd = stand->GetComponent<MeshRenderer>()->material();
        crowd.mainTexture = "Crowd";
        crowd.mainTextureScale = {6.0f, 4.0f};
    }
    Box(scene, "SightScreen", {0, 10, 190}, {40, 20, 2}, {0.95f, 0.95f, 0.95f, 1}, false);
    // The bowler's end stumps, for the look of it.
    for (float x : {-0.38f, 0.0f, 0.38f})
        Box(scene, "FarStump", {x, 1.42f, 76}, {0.16f, 2.84f, 0.16f}, {0.95f, 0.88f, 0.7f, 1}, false);
}

TimeOfDay PickTimeOfDay(std::uint64_t seed) {
    // Each match of a run takes the next pick, so a session is not stuck at one hour.
    static std::uint64_t matches = 0;
    std::uint64_t h = (seed + 0x9E3779B97F4A7C15ull * ++matches) * 0xBF58476D1CE4E5B9ull;
    h ^= h >> 31;
    return h % 3 == 0 ? TimeOfDay::Dusk : TimeOfDay::Afternoon;
}

void BuildMatchLight(Scene& scene, TimeOfDay time) {
    // A high afternoon sun from behind the batter's end, to the left as the match camera looks,
    // so the faces the camera sees are lit; at dusk a low red one from further round, and the
    // floodlights on.
    const bool dusk = time == TimeOfDay::Dusk;
    SceneObject* sun = scene.CreateObject("Sun");
    sun->SetEulerAngles(dusk ? Vec3{19.0f, 62.0f, 0} : Vec3{51.7f, 47.0f, 0});
    LightDef sunlight;
    sunlight.color = dusk ? Color{1.0f, 0.66f, 0.42f, 1} : Color{1.0f, 0.93f, 0.84f, 1};
    sunlight.intensity = dusk ? 0.95f : 1.05f;
    sun->AddComponent<Light>(sunlight);
    // Four towers beyond the stands, their lamp banks turned to the middle. A colour past white
    // stays white however the lamp face is lit: it glows.
    const Color lamp = dusk ? Color{2.2f, 2.2f, 2.0f, 1} : Color{0.7f, 0.72f, 0.75f, 1};
    for (int i = 0; i < 4; ++i) {
        const float a = 0.7854f + 1.5708f * static_cast<float>(i);
        const float r = layout::kRopeRadius + 62.0f;
        const Vec3 foot = layout::kGroundCenter + Vec3(r * std::sin(a), 0, r * std::cos(a));
        SceneObject* mast = scene.CreateObject("FloodlightMast");
        mast->SetPosition(foot + Vec3(0, 40, 0));
        AddMesh(mast, MeshKind::Cylinder, {2.0f, 80, 2.0f}, {0.55f, 0.57f, 0.6f, 1});
        SceneObject* head = scene.CreateObject("FloodlightHead");
        head->SetPosition(foot + Vec3(0, 82, 0));
        head->SetEulerAngles({25.0f, glm::degrees(a) + 180.0f, 0});
        AddMesh(head, MeshKind::Box, {16, 9, 1.5f}, {0.3f, 0.32f, 0.35f, 1});
        SceneObject* lamps = scene.CreateObject("FloodlightLamps", head);
        lamps->SetLocalPosition({0, 0, 0.8f});
        AddMesh(lamps, MeshKind::Box, {14.5f, 7.5f, 0.2f}, lamp);
    }
    // A few clouds high over the stands, each a soft textured card turned to the middle.
    const float clouds[][4] = {{0.3f, 130, 200, 50}, {1.2f, 160, 240, 60}, {2.3f, 120, 180, 45},
                               {3.3f, 150, 220, 55}, {4.2f, 140, 200, 50}, {5.3f, 170, 260, 60}};
    for (const auto& c : clouds) {
        const Vec3 at = layout::kGroundCenter + Vec3(470.0f * std::sin(c[0]), c[1], 470.0f * std::cos(c[0]));
        SceneObject* cloud = scene.CreateObject("Cloud");
        cloud->SetPosition(at);
        cloud->SetEulerAngles({0, glm::degrees(c[0]) + 180.0f, 0});
        auto* card = AddMesh(cloud, MeshKind::Box, {c[2], c[3], 0.5f}, {1.0f, 1.0f, 1.0f, 0.99f});
        card->material().mainTexture = "Clouds";
    }
}

namespace {

std::vector<Rigidbody*> BuildStumps(Scene& scene) {
    std::vector<Rigidbody*> pieces;
    SceneObject* set = scene.CreateObject("Wickets");
    auto piece = [&](const std::string& name, Vec3 center, ColliderDef shape, Vec3 size, Color color,
                     MeshKind mesh) {
        SceneObject* obj = scene.CreateObject(name, set);
        obj->SetPosition(center);
        AddMesh(obj, mesh, size, color);
        obj->AddComponent<Collider>(shape);
        RigidbodyDef body;
        body.mass = 0.3f;
        body.isKinematic = true;
        // Knocked over, a piece that has lain within a centimetre and three degrees for a fifth
        // of a second rests until something moves it.
        body.settleTime = 0.2f;
        body.settleDistance = 0.01f;
        body.settleAngle = 0.05f;
        pieces.push_back(obj->AddComponent<Rigidbody>(body));
    };
    const Color wood{0.95f, 0.88f, 0.7f, 1};
    for (int i = 0; i < 3; ++i) {
        // Drawn round, pushed square: a fallen stump lies still on a face instead of rolling,
        // and box contacts cost a fraction of a cylinder's.
        ColliderDef c;
        c.shape = ShapeType::Box;
        c.halfExtents = {layout::kStumpRadius, layout::kStumpHeight / 2, layout::kStumpRadius};
        c.restitution = 0.2f;
        piece("Stump" + std::to_string(i + 1), {(i - 1) * layout::kStumpSpacing, layout::kStumpHeight / 2, 0},
              c, {layout::kStumpRadius * 2, layout::kStumpHeight, layout::kStumpRadius * 2}, wood,
              MeshKind::Cylinder);
    }
    for (int i = 0; i < 2; ++i) {
        ColliderDef c;
        c.shape = ShapeType::Box;
        c.halfExtents = {layout::kStumpSpacing / 2, 0.05f, 0.05f};
        piece("Bail" + std::to_string(i + 1),
              {(i - 0.5f) * layout::kStumpSpacing, layout::kStumpHeight + 0.06f, 0}, c,
              {layout::kStumpSpacing, 0.1f, 0.1f}, wood, MeshKind::Box);
    }
    return pieces;
}

SceneObject* Marker(Scene& scene, const std::string& name, SceneObject* parent, Vec3 position) {
    SceneObject* obj = scene.CreateObject(name, parent);
    obj->SetPosition(position);
    return obj;
}

// The match camera and what turns it: the bowler's release (Pitcher_Anim), the start of each
// delivery, the rope and the edge of the ground.
void BuildMatchCamera(Scene& scene, MatchGround& g, const Figure& bowler, SceneObject* ballObj) {
    SceneObject* cameraObj = scene.CreateObject("MatchCamera");
    Camera* camera = cameraObj->AddComponent<Camera>();
    camera->fieldOfView = 42.0f;
    camera->farClip = 800.0f;
    // Until the first release the camera holds the same offset from where the ball waits that it
    // takes from the ball itself afterwards, so every delivery opens on the same view.
    SceneObject* anchor = Marker(scene, layout::kCameraAnchorName, nullptr, ballObj->position());
    cameraObj->SetPosition(anchor->position() + layout::kCameraOffset);
    cameraObj->LookAt(ballObj->position());
    bowler.root->AddComponent<HideNearCamera>()->camera = cameraObj;
    g.camera = cameraObj->AddComponent<CameraController>();
    g.camera->target = anchor;
    g.camera->targetBall = ballObj;
    g.camera->camX = layout::kCameraOffset.x;
    g.camera->camY = layout::kCameraOffset.y;
    g.camera->camZ = layout::kCameraOffset.z;
    g.camera->lookAtBall = true;

    // The launcher gives the ball its flight, so the hand-over push is off: at the release
    // Pitcher_Anim lets the ball go and turns the camera onto it.
    auto* release = bowler.root->AddComponent<Pitcher_Anim>();
    release->cameraController = g.camera;
    release->ball = ballObj;
    release->target = g.pitchSpots->children().front();
    release->speedForce = 0.0f;
    bowler.root->AddComponent<EventBinding>()->Bind("InitialCamera",
                                                    [controller = g.camera] { controller->InitialCamera(); });

    // The rope: a ball reaching it stops the camera following (OutsideTrigger on the ball), and a
    // ball over it stops the camera watching (OutTrigger on the rope's volumes). The camera keeps
    // turning toward the ball all the while.
    ballObj->AddComponent<OutsideTrigger>()->cameraController = g.camera;
    SceneObject* rope = scene.CreateObject("RopeVolumes");
    // Twelve chords of the circle are enough: every volume tested is work in every physics step.
    for (int i = 0; i < 12; ++i) {
        float a = i * 6.2831853f / 12.0f;
        Vec3 c = layout::kGroundCenter +
                 Vec3(layout::kRopeRadius * std::sin(a), 80.0f, layout::kRopeRadius * std::cos(a));
        SceneObject* slab = TriggerBox(scene, "RopeVolume", "outsideTrigger", c, {80, 160, 12}, rope);
        slab->SetEulerAngles({0, glm::degrees(a), 0});
        slab->AddComponent<OutTrigger>()->cameraController = g.camera;
    }
}

// Around the batter: the pads, and the keeper who takes what gets past.
void BuildBattingEnd(Scene& scene, SceneObject* ballObj) {
    // Brakes the ball only with the "isLBW" option on.
    TriggerBox(scene, "PadsVolume", "Untagged", {-0.3f, 1.6f, (layout::kPadsNearZ + layout::kPadsFarZ) / 2},
               {2.6f, 3.2f, layout::kPadsNearZ - layout::kPadsFarZ})
        ->AddComponent<LBWStopper>();

    Figure keeper = BuildKeeper(scene, layout::kKeeperPosition, {0, 0, 0});
    SceneObject* gloved = scene.CreateObject("BallInGloves", keeper.rightHand);
    gloved->SetLocalPosition({0, -0.25f, 0});
    AddMesh(gloved, MeshKind::Sphere, Vec3(layout::kBallRadius * 2), {0.75f, 0.08f, 0.1f, 1});
    gloved->SetActive(false);
    keeper.root->AddComponent<BallCatcher>()->inBall = gloved;
    // The keeper's eyes stay on the ball.
    keeper.root->Find(HumanoidFigure::kHead)->AddComponent<Pitcher>()->target = ballObj;
    // Also where the camera stops following a ball that got past the stumps, rather than chase it
    // through the batter; it watches the keeper take it from down the pitch.
    TriggerBox(scene, "KeeperTakeVolume", "outsideTrigger",
               {0, 4, (layout::kKeeperTakeNearZ + layout::kKeeperTakeFarZ) / 2},
               {8, 12, layout::kKeeperTakeNearZ - layout::kKeeperTakeFarZ})
        ->AddComponent<StartAnim>()
        ->hitter = keeper.animator;
}

}  // namespace

MatchGround BuildMatchGround(Scene& scene) {
    const SoundBank& sounds = Sounds(*scene.context().audio);
    MatchGround g;
    BuildStadium(scene);
    BuildMatchLight(scene, PickTimeOfDay(scene.context().seed));

    // Scoring zones along the approach, in the order the ball meets them: early shots run
    // singles, well-timed ones go for four and six, late ones are out.
    for (const layout::Zone& z : layout::kZones) {
        SceneObject* zone =
            TriggerBox(scene, z.tag, z.tag, {0, 4, (z.nearZ + z.farZ) / 2}, {14, 12, z.farZ - z.nearZ});
        if (z.tag == layout::kSwingSpeedZone)
            zone->AddComponent<silinecek>()->animSpeed = layout::kSwingSpeed;
    }
    TriggerBox(scene, "Trigger", "Trigger", {0, 4, layout::kSwingZ}, {14, 12, 0.3f});
    TriggerBox(scene, "Late", "Late", {0, 4, layout::kLateZ}, {14, 12, 0.3f});
    TriggerBox(scene, "WicketsVolume", "wickets",
               {0, 4, (layout::kWicketsFrontZ + layout::kWicketsBackZ) / 2},
               {6, 12, layout::kWicketsFrontZ - layout::kWicketsBackZ});
    g.stumps = BuildStumps(scene);

    g.pitchSpots = scene.CreateObject("PitchSpots");
    for (int i = 0; i < static_cast<int>(layout::kPitchSpotX.size()); ++i)
        Marker(scene, "Spot" + std::to_string(i + 1), g.pitchSpots,
               {layout::kPitchSpotX[i], 0, layout::kPitchSpotZ});
    g.stumpPoints = scene.CreateObject("StumpPoints");
    int aimIndex = 0;
    for (float y : layout::kStumpAimY)
        for (float x : layout::kStumpAimX)
            Marker(scene, "Aim" + std::to_string(++aimIndex), g.stumpPoints, {x, y, 0});

    SceneObject* targets = scene.CreateObject("RunTargets");
    for (int i = 0; i < 5; ++i)
        g.runTargets[static_cast<size_t>(i)] =
            Marker(scene, "Target" + std::to_string(layout::kRunTargets[i].runs), targets,
                   layout::kRunTargets[i].position);

    Figure bowler = BuildBowler(scene, {0.9f, 0, layout::kBowlerZ}, {0, 180, 0});
    Figure batter = BuildBatter(scene, layout::kBatterPosition, {0, 90, 0});
    g.bowler = bowler.root;
    g.batter = batter.root;

    // Held where the bowling action carries it; the drawn hand reaches for it there.
    BallDef ball;
    ball.parent = bowler.ballGrip;
    ball.localPosition = kBallInHand;
    ball.kinematic = true;
    // Off while the ball is in the hand: the release starts it.
    ball.trailEmitting = false;
    g.ball = BuildBall(scene, ball);
    SceneObject* ballObj = &g.ball->object();
    g.ballAudio = ballObj->AddComponent<AudioSource>();
    g.ballClips = {sounds.bounce, sounds.batHit, sounds.stumpsDown, sounds.cheer, sounds.groan};
    g.launchGravity = layout::kGravity;
    g.arcHeight = layout::kArcHeight;

    SceneObject* crowd = scene.CreateObject("Crowd");
    g.crowdAudio = crowd->AddComponent<AudioSource>();
    crowd->AddComponent<AudioSource>(sounds.crowdLoop, 0.5f, true)->Play();

    BuildMatchCamera(scene, g, bowler, ballObj);
    BuildBattingEnd(scene, ballObj);
    DressMatchGround(scene, g);
    return g;
}

}  // namespace scenes
