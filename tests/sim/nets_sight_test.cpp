// The nets and the lesson as a player sees a delivery: the camera never passes through or against a
// figure, the bowling machine or the netting, and over the last 400 ms before the stumps (real
// time, whatever the pace) the ball is seen against the strip, clear of the batter: all of him
// while he waits in his guard, his head and trunk once his stroke carries bat, arms and legs to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/nets_timing.h"
#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/ui_system_impl.h"
#include "platform/animation.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "scenes/match_layout.h"
#include "scenes/practice_scene.h"
#include "scenes/scenes.h"
#include "figure_pieces.h"
#include "test_support.h"
#include "ui/lesson_coach.h"

using namespace engine;

namespace {

constexpr double kWatchedRealSeconds = 0.4;
// Nearer than this to a body, the machine or the netting and the picture is filled with it.
constexpr float kCameraClearance = 2.5f;
// The nets: side netting at x = +-6 up to the rail at 12, the back net at z = -8; the strip
// the ball is read against.
constexpr float kNetX = 6.0f, kNetTop = 12.0f, kBackNetZ = -8.0f;
constexpr float kStripHalfWidth = 5.0f;

float SegmentDistance(Vec3 p, Vec3 a, Vec3 b) {
    const Vec3 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// The head, the trunk and the dress on them: what of the batter must stay off the ball even in
// his stroke.
bool OnTrunk(const SceneObject* joint) {
    for (; joint; joint = joint->parent()) {
        const std::string& n = joint->name();
        for (const char* limb : {"Arm", "Hand", "Thigh", "Shin", "Foot"})
            if (n.find(limb) != std::string::npos) return false;
    }
    return true;
}

// A drawn part of a figure, for the picture: a capsule from a to b (a dress box by its bounding
// sphere, a = b).
struct Part {
    Vec3 a, b;
    float radius;
    bool trunk;
};

std::vector<Part> PartsOf(const SceneObject& figure) {
    std::vector<Part> parts;
    testing_support::ForEachDrawnPiece(
        figure,
        [&](const BodySegment& seg) { parts.push_back({seg.from->position(), seg.End(), seg.radius, OnTrunk(seg.from)}); },
        [&](const SceneObject& at, const MeshRenderer& mesh) {
            const Vec3 centre = at.TransformPoint(Vec3(0.0f));
            const float radius = glm::length(at.TransformPoint(mesh.size() * 0.5f) - centre);
            parts.push_back({centre, centre, radius, OnTrunk(&at)});
        });
    return parts;
}

struct Sighting {
    double at = 0.0;
    float timeScale = 1.0f;
    Vec3 ball{0.0f};
    std::optional<std::string> fault;
};

struct Watch {
    int deliveries = 0, watchedFrames = 0, faults = 0;
    std::string firstFault;
    void Fault(const std::string& what) {
        if (faults++ == 0) firstFault = what;
    }
};

class NetsView {
public:
    NetsView(HeadlessApp& app) : scene_(app.scene()), app_(app) {
        camera_ = scene_.FindPath("PracticeCamera");
        ball_ = &scene_.FindPath("NetsTiming")->GetComponent<NetsTiming>()->ball->object();
        timing_ = &scene_.FindPath("NetsTiming")->GetComponent<NetsTiming>()->timing;
        for (const SceneObject* o : scene_.Roots())
            if (o->GetComponent<SkinnedMeshRenderer>()) (o->name() == "Batter" ? batter_ : others_).push_back(o);
        batterAnimator_ = scene_.FindPath("Batter")->GetComponent<Animator>();
        machine_ = scene_.FindPath("Machine");
    }

    // Steps `frames` frames, looking at each picture.
    void Step(int frames, Watch& watch) {
        for (int i = 0; i < frames; ++i) {
            app_.Step();
            Look(watch);
        }
    }

private:
    void Look(Watch& watch) {
        const Vec3 eye = camera_->position();
        char where[128];
        std::snprintf(where, sizeof where, " (camera at %.2f, %.2f, %.2f, ball at %.2f, %.2f, %.2f)", eye.x, eye.y,
                      eye.z, ball_->position().x, ball_->position().y, ball_->position().z);
        // The camera itself: clear of every body, the machine and the netting.
        for (const std::vector<const SceneObject*>* figures : {&batter_, &others_})
            for (const SceneObject* f : *figures)
                for (const Part& p : PartsOf(*f))
                    if (SegmentDistance(eye, p.a, p.b) - p.radius < kCameraClearance)
                        watch.Fault("the camera against " + f->name() + where);
        if (machine_) {
            const Vec3 local = glm::abs(machine_->InverseTransformPoint(eye));
            const Vec3 half = machine_->GetComponent<MeshRenderer>()->size() * 0.5f;
            if (glm::length(glm::max(local - half, Vec3(0.0f))) < kCameraClearance)
                watch.Fault(std::string("the camera against the machine") + where);
        }
        const bool besideSideNet = std::abs(eye.x) > kNetX - kCameraClearance && eye.y < kNetTop + kCameraClearance;
        if (besideSideNet || eye.z < kBackNetZ + kCameraClearance)
            watch.Fault(std::string("the camera against the netting") + where);

        const Rigidbody* rb = ball_->GetComponent<Rigidbody>();
        const bool coming = !rb->isKinematic() && rb->velocity().z < -1.0f;
        if (!coming || timing_->approachEnded()) {
            if (!approach_.empty()) EndApproach(watch);
            return;
        }
        Sighting s;
        s.at = scene_.context().time->timeAsDouble();
        s.timeScale = scene_.context().time->timeScale();
        s.ball = ball_->position();
        s.fault = BallFault(eye, where);
        approach_.push_back(s);
    }

    std::optional<std::string> BallFault(Vec3 eye, const char* where) const {
        // Past the ball the line of sight comes down onto the strip, in front of the back net.
        const Vec3 sight = ball_->position() - eye;
        if (sight.y >= 0.0f) return std::string("the ball seen against the sky") + where;
        const Vec3 ground = eye + sight * (-eye.y / sight.y);
        if (std::abs(ground.x) > kStripHalfWidth || ground.z < kBackNetZ)
            return std::string("the ball not seen against the strip") + where;
        // The ball's disc against the batter's parts, by the angle each subtends at the eye.
        const Vec3 toBall = glm::normalize(sight);
        const float ballAngle = std::asin(scenes::layout::kBallRadius / glm::length(sight));
        const bool inGuard = batterAnimator_ && batterAnimator_->currentState() == "Hitter_Idle";
        for (const SceneObject* b : batter_)
            for (const Part& p : PartsOf(*b)) {
                if (!inGuard && !p.trunk) continue;
                constexpr int kSamples = 16;
                for (int i = 0; i <= kSamples; ++i) {
                    const Vec3 q = glm::mix(p.a, p.b, static_cast<float>(i) / kSamples) - eye;
                    const float d = glm::length(q);
                    // Only what stands between the eye and the ball, or just behind it, hides or
                    // crowds it.
                    if (d <= p.radius) continue;
                    const float apart = std::acos(std::clamp(glm::dot(toBall, q / d), -1.0f, 1.0f));
                    if (apart < ballAngle + std::asin(p.radius / d))
                        return std::string("the ball on the batter") + (inGuard ? " in his guard" : " in his stroke") +
                               where;
                }
            }
        return std::nullopt;
    }

    void EndApproach(Watch& watch) {
        if (std::optional<double> stumpsAt = timing_->stumpsAt()) {
            ++watch.deliveries;
            for (const Sighting& s : approach_) {
                if (*stumpsAt - s.at > kWatchedRealSeconds * s.timeScale) continue;
                ++watch.watchedFrames;
                if (s.fault) watch.Fault(*s.fault);
            }
        }
        approach_.clear();
    }

    Scene& scene_;
    HeadlessApp& app_;
    SceneObject* camera_ = nullptr;
    SceneObject* ball_ = nullptr;
    const DeliveryTiming* timing_ = nullptr;
    std::vector<const SceneObject*> batter_, others_;
    const SceneObject* machine_ = nullptr;
    const Animator* batterAnimator_ = nullptr;
    std::vector<Sighting> approach_;
};

struct NetsRun {
    testing_support::TempDir dir;
    HeadlessApp app;
    explicit NetsRun(const char* scene) : app(testing_support::QuietConfig(dir.path(), 1)) {
        StaticManager::ResetToDefaults();
        scenes::RegisterGameScenes(app.engine().runtime());
        app.LoadScene(scene);
    }
};

void ExpectClear(const Watch& w, int deliveries) {
    EXPECT_EQ(w.deliveries, deliveries);
    // At 60 frames a second the window holds some 24 frames; every delivery was watched through it.
    EXPECT_GE(w.watchedFrames, 23 * deliveries);
    EXPECT_EQ(w.faults, 0) << w.firstFault;
}

TEST(NetsSightTest, EveryBallOfTheNetsIsSeenAgainstTheStripFromACameraClearOfBodiesMachineAndNet) {
    // Each colour at its pace, and AGAIN, twice in a row: the second ball starts from where the
    // first left the camera.
    const std::string colours = scenes::kPracticeColoursPath;
    const std::vector<std::string> controls[] = {
        {colours + "Green", colours + "Green"},
        {colours + "Orange", scenes::kPracticeAgainPath},
        {colours + "Red", colours + "Red"},
        {scenes::kPracticeAgainPath, scenes::kPracticeAgainPath},
    };
    for (const std::vector<std::string>& c : controls) {
        SCOPED_TRACE(c.front() + " then " + c.back());
        NetsRun run("Practice");
        NetsView view(run.app);
        Watch watch;
        view.Step(1, watch);
        for (const std::string& control : c) {
            ASSERT_TRUE(run.app.Click(control));
            view.Step(60 * 5, watch);
        }
        ExpectClear(watch, 2);
    }
}

TEST(NetsSightTest, TheLessonsBallsAreSeenAgainstTheStripAndItsNowCueStaysOffTheBall) {
    NetsRun run("Lesson");
    NetsView view(run.app);
    Watch watch;
    SceneObject* cue = run.app.scene().FindPath("Canvas/NowCue");
    ASSERT_NE(cue, nullptr);
    const LessonCoach* coach = run.app.scene().FindPath("Canvas")->GetComponent<LessonCoach>();
    // Each ball comes on the player's tap on the pitch.
    auto step = [&] {
        if (coach->waitingForTap()) run.app.Tap(run.app.engine().ui().screenSize() * 0.5f);
        view.Step(1, watch);
    };
    // Where the ball is in the picture, in the widgets' reference pixels.
    const SceneObject* cameraObj = run.app.scene().FindPath("PracticeCamera");
    const Camera* camera = cameraObj->GetComponent<Camera>();
    const Vec2 screen = run.app.engine().ui().screenSize();
    const SceneObject* ball = &run.app.scene().FindPath("NetsTiming")->GetComponent<NetsTiming>()->ball->object();
    auto ballOnScreen = [&] {
        const Vec4 clip = camera->projectionMatrix(screen.x / screen.y) * camera->viewMatrix() * Vec4(ball->position(), 1);
        return Vec2((clip.x / clip.w + 1.0f) * 0.5f * screen.x, (1.0f - clip.y / clip.w) * 0.5f * screen.y);
    };
    // The first ball at half pace, left alone: all the while NOW shows, it stands clear of the
    // ball by a ball's width at least. The lesson bowls it again: pressed as NOW shows. Then the
    // second ball, at full pace.
    auto cueOffTheBall = [&] {
        const Rect r = cue->GetComponent<RectTransform>()->ScreenRect();
        const Vec2 at = ballOnScreen();
        const Vec2 nearest = glm::clamp(at, Vec2(r.x, r.y), Vec2(r.x + r.width, r.y + r.height));
        EXPECT_GT(glm::length(at - nearest), 20.0f) << "the NOW cue over the ball at " << at.x << ", " << at.y;
    };
    int cueFrames = 0;
    for (int frame = 0; frame < 60 * 20 && (cueFrames == 0 || cue->activeSelf()); ++frame) {
        step();
        if (!cue->activeSelf()) continue;
        ++cueFrames;
        cueOffTheBall();
    }
    EXPECT_GT(cueFrames, 5);
    for (int frame = 0; frame < 60 * 20 && !cue->activeSelf(); ++frame) step();
    ASSERT_TRUE(cue->activeSelf());
    ASSERT_TRUE(run.app.Click("Canvas/HitButtons/LeftHitButton"));
    for (int frame = 0; frame < 60 * 20 && watch.deliveries < 3; ++frame) step();
    EXPECT_EQ(coach->ball(), 1) << "the pressed repeat counts";
    ExpectClear(watch, 3);
}

}  // namespace
