// The scripted throw path: the 2D parabola, arcs through their markers, the faults of a straight,
// overhanging or nearly vertical middle marker, timing along the path, and the throw's camera change.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "camera/camera_controller.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "platform/log.h"
#include "platform/time.h"
#include "scene_helpers.h"

using namespace engine;
using scene_helpers::LoadTiny;
using scene_helpers::TinyApp;

namespace {

using P2 = ParabolaController::Parabola2D;
using P3 = ParabolaController::Parabola3D;

TEST(Parabola2D, PassesThroughItsThreePointsAndFindsItsVertex) {
    const P2 p(0.0f, 0.0f, 2.0f, 4.0f, 6.0f, 0.0f);
    EXPECT_NEAR(p.f(0.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(p.f(2.0f), 4.0f, 1e-5f);
    EXPECT_NEAR(p.f(6.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(p.E.x, 3.0f, 1e-5f);
    EXPECT_NEAR(p.E.y, p.f(3.0f), 1e-6f);
    EXPECT_NEAR(p.Length, 6.0f, 1e-6f);
    // Two equal x values are pulled apart instead of dividing by zero.
    const P2 same(0.0f, 0.0f, 0.0f, 1.0f, 4.0f, 0.0f);
    EXPECT_TRUE(std::isfinite(same.a) && std::isfinite(same.b) && std::isfinite(same.c));
}

struct ArcCase {
    const char* name;
    Vec3 a, b, c;
};

void PrintTo(const ArcCase& c, std::ostream* os) { *os << c.name; }

class Parabola3DArcs : public ::testing::TestWithParam<ArcCase> {};

// Where along the chord the arc passes B, as a share of the chord (signed).
float FootShare(const ArcCase& c) {
    return glm::dot(c.b - c.a, glm::normalize(c.c - c.a)) / glm::length(c.c - c.a);
}

TEST_P(Parabola3DArcs, RunsFromAThroughBToC) {
    const ArcCase& c = GetParam();
    P3 arc;
    arc.Set(c.a, c.b, c.c);
    EXPECT_FALSE(arc.tooClose);
    EXPECT_NEAR(arc.Length, glm::length(c.b - c.a) + glm::length(c.c - c.b), 1e-4f);
    auto at = [&](float share) { return arc.GetPositionAtLength(share * arc.Length); };
    EXPECT_LT(glm::length(at(0.0f) - c.a), 1e-3f);
    EXPECT_LT(glm::length(at(1.0f) - c.c), 1e-3f);
    // The curve meets B where B's foot lies on the chord, even when that is before A or past C.
    EXPECT_LT(glm::length(at(FootShare(c)) - c.b), 1e-2f);
    for (float s = 0.0f; s <= 1.0f; s += 0.05f) EXPECT_TRUE(std::isfinite(at(s).x + at(s).y + at(s).z));
}

INSTANTIATE_TEST_SUITE_P(Markers, Parabola3DArcs,
                         ::testing::Values(ArcCase{"Lob", {0, 1, 0}, {0, 9, 10}, {0, 1, 20}},
                                           ArcCase{"Sloping", {2, 1, 60}, {1, 8, 30}, {0, 2, 2}},
                                           ArcCase{"FootBeforeStart", {0, 0, 0}, {-3, 4, 0}, {10, 0, 0}},
                                           ArcCase{"FootPastEnd", {0, 0, 0}, {14, 3, 0}, {10, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Parabola3D, AMiddleMarkerOnTheChordFliesTheChord) {
    P3 arc;
    const Vec3 a{0, 1, 0}, b{0, 2, 5}, c{0, 3, 10};
    arc.Set(a, b, c);
    for (float s : {0.0f, 0.25f, 0.5f, 0.9f, 1.0f}) {
        const Vec3 p = arc.GetPositionAtLength(s * arc.Length);
        EXPECT_LT(glm::length(p - (a + (c - a) * s)), 1e-4f) << s;
    }
}

TEST(Parabola3D, StraightUpThrowRisesAboveAAndComesBack) {
    P3 arc;
    const Vec3 a{3, 1, 5}, b{3.05f, 11, 5}, c{3, 1, 5.05f};
    arc.Set(a, b, c);
    EXPECT_TRUE(arc.tooClose);
    const Vec3 top = arc.GetPositionAtLength(0.5f * arc.Length);
    EXPECT_NEAR(top.y, b.y, 0.05f);
    EXPECT_EQ(top.x, a.x);
    EXPECT_EQ(top.z, a.z);
    EXPECT_NEAR(arc.GetPositionAtLength(arc.Length).y, a.y, 0.1f);
}

TEST(Parabola3D, ANearlyVerticalArcWithUnlevelEndsMeetsAllThreeMarkers) {
    // Up from A to B, then down to C above A: a ball tossed up and caught higher than it left.
    P3 up;
    const Vec3 a{3, 1, 5}, b{3.02f, 9, 5.03f}, c{3.05f, 4, 5};
    up.Set(a, b, c);
    ASSERT_TRUE(up.tooClose);
    EXPECT_NEAR(up.GetPositionAtLength(0.0f).y, a.y, 1e-4f);
    EXPECT_NEAR(up.GetPositionAtLength(0.5f * up.Length).y, b.y, 1e-4f);
    EXPECT_NEAR(up.GetPositionAtLength(up.Length).y, c.y, 1e-4f);
    // And dropping to below its start: the end is C, not C lowered by the rise again.
    P3 down;
    down.Set({0, 8, 0}, {0.05f, 10, 0}, {0, 2, 0.05f});
    EXPECT_NEAR(down.GetPositionAtLength(0.5f * down.Length).y, 10.0f, 1e-4f);
    EXPECT_NEAR(down.GetPositionAtLength(down.Length).y, 2.0f, 1e-4f);
}

struct FlightScene {
    TinyApp tiny;
    ParabolaController* flight = nullptr;
    std::vector<SceneObject*> markers;

    // Markers by name and position, listed in the given order.
    FlightScene(std::vector<std::pair<std::string, Vec3>> points, bool autostart, float speed = 1.0f,
                bool enabled = true) {
        LoadTiny(tiny.app, [&](Scene& scene) {
            for (auto& [name, at] : points) {
                SceneObject* m = scene.CreateObject(name);
                m->SetPosition(at);
                markers.push_back(m);
            }
            SceneObject* ball = scene.CreateObject("Ball");
            ball->SetPosition({0, 50, 0});
            flight = ball->AddComponent<ParabolaController>();
            flight->transforms = markers;
            flight->Autostart = autostart;
            flight->Speed = speed;
            flight->SetEnabled(enabled);
        });
    }
    SceneObject& ball() const { return flight->object(); }
};

TEST(ParabolaFlight, MarkersAreFlownInNameOrderAndShareTheirEnds) {
    FlightScene s(
        {{"P2", {0, 1, 10}}, {"P1", {0, 4, 5}}, {"P10", {0, 3, 20}}, {"P0", {0, 1, 0}}, {"P3", {0, 2, 15}}},
        true, 2.0f);
    s.tiny.app.Step();
    const auto points = s.flight->getPoints();
    ASSERT_EQ(points.size(), 5u);
    // Text order: P10 sorts before P2; the list itself is left sorted.
    const std::vector<std::string> order{"P0", "P1", "P10", "P2", "P3"};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(points[i]->name(), order[i]);
        EXPECT_EQ(s.flight->transforms[i]->name(), order[i]);
    }
    // Two segments: the third marker ends one and starts the next.
    const float first = (glm::length(points[1]->position() - points[0]->position()) +
                         glm::length(points[2]->position() - points[1]->position())) /
                        2.0f;
    EXPECT_LT(glm::length(s.flight->GetPositionAtTime(first) - points[2]->position()), 1e-3f);
    EXPECT_LT(glm::length(s.flight->GetPositionAtTime(s.flight->GetDuration()) - points[4]->position()),
              1e-3f);
}

TEST(ParabolaFlight, FliesAtItsSpeedAndStopsTheFrameAfterTheEnd) {
    FlightScene s({{"A", {0, 0, 0}}, {"B", {0, 3, 4}}, {"C", {0, 0, 8}}}, true, 0.0f);
    // Speed 0 runs at one unit per second: 5 + 5 units take 10 s.
    s.tiny.app.Step();
    EXPECT_NEAR(s.flight->GetDuration(), 10.0f, 1e-4f);
    EXPECT_TRUE(s.flight->Animation);
    s.tiny.app.StepSeconds(10.0);
    s.tiny.app.Step(2);
    EXPECT_FALSE(s.flight->Animation);
    // Left where the last moving frame put it: at most one frame's travel past the end marker.
    const Vec3 end = s.ball().position();
    EXPECT_LT(glm::length(end - Vec3(0, 0, 8)), 0.1f);
    s.tiny.app.Step(10);
    EXPECT_EQ(s.ball().position(), end);
}

TEST(ParabolaFlight, ASingleMarkerHoldsTheObjectOnIt) {
    FlightScene s({{"Only", {1, 2, 3}}}, true);
    s.tiny.app.Step(5);
    EXPECT_EQ(s.ball().position(), Vec3(1, 2, 3));
}

TEST(ParabolaFlight, AnEvenNumberOfMarkersIsRefusedAndNothingMoves) {
    FlightScene s({{"A", {0, 0, 0}}, {"B", {0, 3, 4}}}, true);
    s.tiny.app.Step(5);
    EXPECT_TRUE(s.tiny.app.context().log->Contains(ParabolaController::kOddPointsError));
    EXPECT_EQ(s.ball().position(), Vec3(0, 50, 0));
}

TEST(ParabolaFlight, StopFollowEndsTheFlightNextFrame) {
    FlightScene s({{"A", {0, 0, 0}}, {"B", {0, 3, 4}}, {"C", {0, 0, 8}}}, true, 4.0f);
    s.tiny.app.Step(30);
    s.flight->StopFollow();
    const Vec3 where = s.ball().position();
    s.tiny.app.Step(3);
    EXPECT_FALSE(s.flight->Animation);
    EXPECT_EQ(s.ball().position(), where);
}

TEST(BallThrow, StartsTheFlightAndTurnsTheCameraAfterAFifthOfASecond) {
    FlightScene s({{"A", {0, 1, 0}}, {"B", {0, 6, 10}}, {"C", {0, 1, 20}}}, true, 20.0f, false);
    Scene& scene = s.tiny.app.scene();
    auto* cam = scene.CreateObject("Camera")->AddComponent<CameraController>();
    cam->targetBall = &s.ball();
    cam->camY = 3.0f;
    auto* control = scene.CreateObject("Thrower")->AddComponent<BallThrowControl>();
    control->cameraController = cam;
    control->parabolaController = s.flight;
    s.tiny.app.Step();
    EXPECT_EQ(s.ball().position(), Vec3(0, 50, 0));

    control->ThrowBall();
    s.tiny.app.StepSeconds(0.15);
    EXPECT_EQ(cam->camY, 3.0f);
    EXPECT_EQ(s.ball().position(), Vec3(0, 50, 0));
    s.tiny.app.StepSeconds(0.1);
    EXPECT_EQ(cam->target, &s.ball());
    EXPECT_EQ(cam->camY, -5.0f);
    s.tiny.app.Step(3);
    const float flown = s.flight->flightTime();
    EXPECT_GT(flown, 0.0f);

    // A second throw switches the camera again but does not restart the flight.
    control->ThrowBall();
    s.tiny.app.StepSeconds(0.3);
    EXPECT_EQ(cam->camY, -13.0f);
    EXPECT_GT(s.flight->flightTime(), flown);
}

}  // namespace
