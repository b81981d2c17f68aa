// Bodies, triggers and collisions on Bullet, driven through the headless engine.
#include "platform/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/physics/bullet_world.h"
#include "platform/maths.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "test_support.h"

using namespace engine;

namespace {

// Writes down every physics event its object receives, as "enter Ball", "exit Ball", "hit Ball".
class EventLog : public Behaviour {
  public:
    void OnTriggerEnter(SceneObject& other) override { Note("enter " + other.name()); }
    void OnTriggerExit(SceneObject& other) override { Note("exit " + other.name()); }
    void OnCollisionEnter(SceneObject& other) override { Note("hit " + other.name()); }
    int Count(const std::string& entry) const {
        int n = 0;
        for (auto& e : entries) n += e == entry;
        return n;
    }
    std::vector<std::string> entries;
    // Also written here, for objects that do not outlive the test.
    std::vector<std::string>* copy = nullptr;

  private:
    void Note(const std::string& entry) {
        entries.push_back(entry);
        if (copy) copy->push_back(entry);
    }
};

// Destroys whatever enters its object's trigger.
class DestroyEntering : public Behaviour {
  public:
    void OnTriggerEnter(SceneObject& other) override { other.scene().Destroy(&other); }
};

// Runs a function every frame.
class EveryFrame : public Behaviour {
  public:
    explicit EveryFrame(std::function<void()> fn) : fn_(std::move(fn)) {}
    void Update() override { fn_(); }

  private:
    std::function<void()> fn_;
};

ColliderDef Sphere(float radius, float restitution = 0.0f) {
    ColliderDef def;
    def.shape = ShapeType::Sphere;
    def.radius = radius;
    def.restitution = restitution;
    return def;
}

ColliderDef Box(Vec3 halfExtents, bool trigger = false) {
    ColliderDef def;
    def.shape = ShapeType::Box;
    def.halfExtents = halfExtents;
    def.isTrigger = trigger;
    return def;
}

RigidbodyDef Floating(bool kinematic = false) {
    RigidbodyDef def;
    def.useGravity = false;
    def.isKinematic = kinematic;
    return def;
}

struct Built {
    SceneObject* object;
    Rigidbody* body;
    EventLog* log;
};

// A scene object with a collider, an optional body and an event log.
Built Make(Scene& s, const std::string& name, Vec3 position, ColliderDef collider, const RigidbodyDef* body) {
    SceneObject* o = s.CreateObject(name);
    o->SetPosition(position);
    o->AddComponent<Collider>(collider);
    Rigidbody* rb = body ? o->AddComponent<Rigidbody>(*body) : nullptr;
    return {o, rb, o->AddComponent<EventLog>()};
}

class PhysicsTest : public ::testing::Test {
  protected:
    // One frame is exactly one physics step.
    void Load(SceneManager::Builder builder) {
        app.RegisterScene("Test", std::move(builder));
        app.LoadScene("Test");
    }
    BulletWorld& world() { return app.engine().physics(); }
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), Time::kFixedStep};
};

struct ThinVolumeCase {
    const char* name;
    ColliderDef volume;
    Vec3 volumeEuler;
    // Where the ball's straight path crosses the plane x = 0.
    Vec3 crossing;
    bool expectHit;
};

void PrintTo(const ThinVolumeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsTriggerSweep : public PhysicsTest, public ::testing::WithParamInterface<ThinVolumeCase> {};

TEST_P(PhysicsTriggerSweep, FastBallEntersAndLeavesThinVolumes) {
    const ThinVolumeCase& c = GetParam();
    Built ball{}, gate{};
    Load([&](Scene& s) {
        RigidbodyDef fast = Floating();
        fast.continuous = true;
        // Substeps end at x = -0.4 and 0.35: neither position overlaps a volume this thin.
        ball = Make(s, "Ball", c.crossing + Vec3(-3.4f, 0.0f, 0.0f), Sphere(0.05f), &fast);
        gate = Make(s, "Gate", Vec3(0.0f), c.volume, nullptr);
        gate.object->SetEulerAngles(c.volumeEuler);
        // 150 units/s covers 0.75 per substep: far more than the volume and the ball together.
        ball.body->SetVelocity(Vec3(150.0f, 0.0f, 0.0f));
    });
    app.Step(3);
    ASSERT_GT(ball.object->position().x, 3.0f);
    if (c.expectHit) {
        EXPECT_EQ(gate.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball"}));
        EXPECT_EQ(ball.log->entries, (std::vector<std::string>{"enter Gate", "exit Gate"}));
    } else {
        EXPECT_TRUE(gate.log->entries.empty());
        EXPECT_TRUE(ball.log->entries.empty());
    }
}

struct ThinWallCase {
    const char* name;
    // Null for a static wall.
    const RigidbodyDef* body;
    Vec3 wallEuler;
};

void PrintTo(const ThinWallCase& c, std::ostream* os) { *os << c.name; }

class PhysicsThinWall : public PhysicsTest, public ::testing::WithParamInterface<ThinWallCase> {};

// Far from everything the continuous sweeps are left out; close to the wall they must be made,
// or the ball jumps through it between two substeps.
TEST_P(PhysicsThinWall, FastBallNeverPassesThroughIt) {
    const ThinWallCase& c = GetParam();
    Built ball{}, wall{};
    Load([&](Scene& s) {
        RigidbodyDef fast = Floating();
        fast.continuous = true;
        // 120 units/s covers 0.6 per substep: substeps end at x = -0.2 and 0.4, where neither
        // the ball nor its 0.1 radius overlaps a wall 0.1 thick.
        ball = Make(s, "Ball", Vec3(-6.2f, 0.0f, 0.0f), Sphere(0.1f), &fast);
        wall = Make(s, "Wall", Vec3(0.0f), Box(Vec3(0.05f, 2.0f, 2.0f)), c.body);
        wall.object->SetEulerAngles(c.wallEuler);
        ball.body->SetVelocity(Vec3(120.0f, 0.0f, 0.0f));
    });
    app.Step(12);
    // On the near side, in the wall's own frame, wherever the wall sent it.
    Vec3 local = glm::inverse(wall.object->rotation()) * (ball.object->position() - wall.object->position());
    EXPECT_LT(local.x, 0.0f);
    EXPECT_EQ(ball.log->Count("hit Wall"), 1);
}

const RigidbodyDef kKinematicWall = Floating(true);

INSTANTIATE_TEST_SUITE_P(
    PhysicsWalls, PhysicsThinWall,
    ::testing::Values(ThinWallCase{"Static", nullptr, Vec3(0.0f)},
                      ThinWallCase{"TurnedStatic", nullptr, Vec3(0.0f, 30.0f, 20.0f)},
                      ThinWallCase{"Kinematic", &kKinematicWall, Vec3(0.0f)}),
    [](const ::testing::TestParamInfo<ThinWallCase>& info) { return std::string(info.param.name); });

ColliderDef Cylinder(float radius, float halfHeight) {
    ColliderDef def;
    def.shape = ShapeType::Cylinder;
    def.halfExtents = Vec3(radius, halfHeight, radius);
    return def;
}

struct LandingCase {
    const char* name;
    ColliderDef support;
    Vec3 supportEuler;
    ColliderDef falling;
    Vec3 fallingEuler;
    // The height of the falling body's centre once it rests on the support, whose centre is at
    // the origin.
    float restY;
};

void PrintTo(const LandingCase& c, std::ostream* os) { *os << c.name; }

class PhysicsLanding : public PhysicsTest, public ::testing::WithParamInterface<LandingCase> {};

// Contact tests between shapes shown to be apart are left out; a body falling onto another must
// still meet it, in every pose, and neither sink into it nor pass through.
TEST_P(PhysicsLanding, FallingBodyComesToRestOnTheSupport) {
    const LandingCase& c = GetParam();
    Built support{}, falling{};
    Load([&](Scene& s) {
        support = Make(s, "Support", Vec3(0.0f), c.support, nullptr);
        support.object->SetEulerAngles(c.supportEuler);
        RigidbodyDef body;
        falling = Make(s, "Falling", Vec3(0.0f, c.restY + 0.4f, 0.0f), c.falling, &body);
        falling.object->SetEulerAngles(c.fallingEuler);
    });
    float lowest = falling.object->position().y;
    for (int frame = 0; frame < 40; ++frame) {
        app.Step(1);
        lowest = std::min(lowest, falling.object->position().y);
    }
    EXPECT_EQ(falling.log->Count("hit Support"), 1);
    EXPECT_GT(lowest, c.restY - 0.02f);
    EXPECT_NEAR(falling.object->position().y, c.restY, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsLanding,
    ::testing::Values(
        LandingCase{"StandingCylinderOnBox", Box(Vec3(3.0f, 0.5f, 3.0f)), Vec3(0.0f), Cylinder(0.1f, 0.5f),
                    Vec3(0.0f), 1.0f},
        LandingCase{"LyingCylinderOnBox", Box(Vec3(3.0f, 0.5f, 3.0f)), Vec3(0.0f), Cylinder(0.1f, 0.5f),
                    Vec3(0.0f, 30.0f, 90.0f), 0.6f},
        // A box turned about its up axis: its faces are not the world's.
        LandingCase{"LyingCylinderOnTurnedBox", Box(Vec3(3.0f, 0.5f, 0.6f)), Vec3(0.0f, 50.0f, 0.0f),
                    Cylinder(0.1f, 0.5f), Vec3(90.0f, 0.0f, 0.0f), 0.6f},
        LandingCase{"BoxOnLyingCylinder", Cylinder(0.5f, 3.0f), Vec3(90.0f, 0.0f, 0.0f), Box(Vec3(1.0f, 0.1f, 1.0f)),
                    Vec3(0.0f), 0.6f},
        // Crosswise, the two cylinders touch at one point, on the line square to both axes.
        LandingCase{"CylinderAcrossLyingCylinder", Cylinder(0.5f, 3.0f), Vec3(90.0f, 0.0f, 0.0f),
                    Cylinder(0.1f, 2.0f), Vec3(0.0f, 0.0f, 90.0f), 0.6f}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return std::string(info.param.name); });

ColliderDef TriggerShape(ShapeType shape, Vec3 halfExtents, float radius, float height) {
    ColliderDef def;
    def.shape = shape;
    def.halfExtents = halfExtents;
    def.radius = radius;
    def.height = height;
    def.isTrigger = true;
    return def;
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsShapes, PhysicsTriggerSweep,
    ::testing::Values(ThinVolumeCase{"Box", Box(Vec3(0.1f, 1.0f, 1.0f), true), Vec3(0.0f),
                                     Vec3(0.0f, 0.5f, 0.0f), true},
                      // Turned 90 degrees, the box is thin along x only in its own frame.
                      ThinVolumeCase{"TurnedBox", Box(Vec3(1.0f, 1.0f, 0.1f), true), Vec3(0.0f, 90.0f, 0.0f),
                                     Vec3(0.0f, 0.0f, 0.8f), true},
                      // Unturned, the same box is long in x and ends at z = 0.1: a path at z = 0.8 misses it.
                      ThinVolumeCase{"BesideBox", Box(Vec3(1.0f, 1.0f, 0.1f), true), Vec3(0.0f),
                                     Vec3(0.0f, 0.0f, 0.8f), false},
                      ThinVolumeCase{"Sphere", TriggerShape(ShapeType::Sphere, Vec3(0.5f), 0.1f, 2.0f),
                                     Vec3(0.0f), Vec3(0.0f, 0.12f, 0.0f), true},
                      ThinVolumeCase{"BesideSphere", TriggerShape(ShapeType::Sphere, Vec3(0.5f), 0.1f, 2.0f),
                                     Vec3(0.0f), Vec3(0.0f, 0.2f, 0.0f), false},
                      ThinVolumeCase{"Capsule", TriggerShape(ShapeType::Capsule, Vec3(0.5f), 0.1f, 3.0f),
                                     Vec3(0.0f), Vec3(0.0f, 1.3f, 0.0f), true},
                      // Tilted on two axes, the slab's corner reaches out to where its unturned
                      // bounds never would: a path just inside the corner touches it, one beyond misses.
                      ThinVolumeCase{"TiltedSlabCorner", Box(Vec3(0.05f, 1.0f, 1.0f), true), Vec3(45.0f, 0.0f, 0.0f),
                                     Vec3(0.0f, 0.0f, 1.45f), true},
                      ThinVolumeCase{"BeyondTiltedSlabCorner", Box(Vec3(0.05f, 1.0f, 1.0f), true),
                                     Vec3(45.0f, 0.0f, 0.0f), Vec3(0.0f, 0.0f, 1.52f), false}),
    [](const ::testing::TestParamInfo<ThinVolumeCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TriggerReportsOnceWhileABodyStaysInsideAndFollowsItsObject) {
    Built ball{}, zone{};
    Load([&](Scene& s) {
        RigidbodyDef held = Floating(true);
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &held);
        zone = Make(s, "Zone", Vec3(5.0f, 0.0f, 0.0f), Box(Vec3(1.0f), true), nullptr);
    });
    app.Step(2);
    EXPECT_TRUE(zone.log->entries.empty());
    // The volume is moved onto the resting body, and stays there a while.
    zone.object->SetPosition(Vec3(0.5f, 0.0f, 0.0f));
    app.Step(10);
    EXPECT_EQ(zone.log->entries, std::vector<std::string>{"enter Ball"});
    zone.object->SetPosition(Vec3(-5.0f, 0.0f, 0.0f));
    app.Step();
    EXPECT_EQ(zone.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(ball.log->entries, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

// A volume stands where its object stood at the last step until the object moves, however it is
// moved: itself, by a parent, or by a parent's parent that was read since.
TEST_F(PhysicsTest, TriggerMovedThroughItsParentsIsFoundWhereItNowIs) {
    struct Mover {
        const char* what;
        int levelsUp;
    };
    for (const Mover& mover : {Mover{"the volume", 0}, Mover{"its parent", 1}, Mover{"its grandparent", 2}}) {
        SCOPED_TRACE(mover.what);
        Built ball{}, zone{};
        SceneObject* holders[2] = {};
        Load([&](Scene& s) {
            RigidbodyDef held = Floating(true);
            ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &held);
            holders[1] = s.CreateObject("Stand");
            holders[0] = s.CreateObject("Arm", holders[1]);
            zone = Make(s, "Zone", Vec3(5.0f, 0.0f, 0.0f), Box(Vec3(1.0f), true), nullptr);
            zone.object->SetParent(holders[0]);
        });
        SceneObject* moved = mover.levelsUp == 0 ? zone.object : holders[mover.levelsUp - 1];
        app.Step(2);
        // The parent is read between the steps, so its own pose is fresh when it next moves.
        (void)holders[0]->position();
        EXPECT_TRUE(zone.log->entries.empty());
        moved->Translate(Vec3(-4.5f, 0.0f, 0.0f));
        app.Step(3);
        EXPECT_EQ(zone.log->entries, std::vector<std::string>{"enter Ball"});
        moved->Translate(Vec3(-10.0f, 0.0f, 0.0f));
        app.Step();
        EXPECT_EQ(zone.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball"}));
        moved->Translate(Vec3(10.0f, 0.0f, 0.0f));
        app.Step();
        EXPECT_EQ(zone.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball"}));
    }
}

TEST_F(PhysicsTest, VolumeLeftAndEnteredAgainWithinOneStepReportsEveryCrossingInOrder) {
    Built ball{}, zone{};
    Load([&](Scene& s) {
        RigidbodyDef fast = Floating();
        fast.continuous = true;
        ball = Make(s, "Ball", Vec3(-0.4f, 0.0f, 0.0f), Sphere(0.05f, 1.0f), &fast);
        zone = Make(s, "Zone", Vec3(0.0f), Box(Vec3(0.1f), true), nullptr);
        // A wall just past the volume sends the ball straight back through it.
        ColliderDef wall = Box(Vec3(0.1f, 1.0f, 1.0f));
        wall.restitution = 1.0f;
        Make(s, "Wall", Vec3(0.6f, 0.0f, 0.0f), wall, nullptr);
        // 0.4 units a substep: in, out, off the wall and in again, all in the first step.
        ball.body->SetVelocity(Vec3(80.0f, 0.0f, 0.0f));
    });
    app.Step();
    EXPECT_EQ(zone.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball"}));
    app.Step(3);
    ASSERT_LT(ball.object->position().x, -0.5f);
    EXPECT_EQ(zone.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball", "enter Ball", "exit Ball"}));
    std::vector<std::string> crossings = ball.log->entries;
    crossings.erase(std::remove(crossings.begin(), crossings.end(), "hit Wall"), crossings.end());
    EXPECT_EQ(crossings, (std::vector<std::string>{"enter Zone", "exit Zone", "enter Zone", "exit Zone"}));
    EXPECT_EQ(ball.log->Count("hit Wall"), 1);
}

// A body at rest is not looked at again until something changes; each change below must still
// be noticed at once.
struct RestingChange {
    const char* name;
    // Changes the scene around the resting ball, which sits inside the zone.
    std::function<void(Built& ball, Built& zone)> change;
    // What the ball hears after it.
    std::vector<std::string> heard;
};

void PrintTo(const RestingChange& c, std::ostream* os) { *os << c.name; }

class PhysicsRestingBody : public PhysicsTest, public ::testing::WithParamInterface<RestingChange> {};

TEST_P(PhysicsRestingBody, NoticesEveryChangeAroundIt) {
    Built ball{}, zone{};
    Load([&](Scene& s) {
        RigidbodyDef held = Floating(true);
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &held);
        zone = Make(s, "Zone", Vec3(0.0f), Box(Vec3(1.0f), true), nullptr);
    });
    app.Step(5);
    ASSERT_EQ(ball.log->entries, std::vector<std::string>{"enter Zone"});
    ball.log->entries.clear();
    GetParam().change(ball, zone);
    app.Step(5);
    EXPECT_EQ(ball.log->entries, GetParam().heard);
}

INSTANTIATE_TEST_SUITE_P(
    PhysicsChanges, PhysicsRestingBody,
    ::testing::Values(
        RestingChange{"VolumeMovesAway", [](Built&, Built& zone) { zone.object->SetPosition(Vec3(5.0f, 0.0f, 0.0f)); },
                      {"exit Zone"}},
        RestingChange{"BodyTeleportsOut", [](Built& ball, Built&) { ball.object->SetPosition(Vec3(0.0f, 5.0f, 0.0f)); },
                      {"exit Zone"}},
        RestingChange{"VolumeTurnsAndStillHoldsIt",
                      [](Built&, Built& zone) { zone.object->SetEulerAngles(Vec3(0.0f, 30.0f, 0.0f)); }, {}},
        RestingChange{"VolumeSwitchedOffAndOn",
                      [](Built&, Built& zone) {
                          zone.object->SetActive(false);
                          zone.object->SetActive(true);
                      },
                      {}},
        RestingChange{"BodySwitchedOffForAStep",
                      [](Built& ball, Built& zone) {
                          ball.object->SetActive(false);
                          zone.object->AddComponent<EveryFrame>([&ball] { ball.object->SetActive(true); });
                      },
                      {"enter Zone"}},
        RestingChange{"SecondVolumeAppearsAroundIt",
                      [](Built& ball, Built&) {
                          ball.object->scene().CreateObject("Second")->AddComponent<Collider>(Box(Vec3(0.5f), true));
                      },
                      {"enter Second"}}),
    [](const ::testing::TestParamInfo<RestingChange>& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, TeleportingABodyDoesNotSweepThroughVolumesOnTheWay) {
    Built ball{}, zone{};
    Load([&](Scene& s) {
        RigidbodyDef free = Floating();
        ball = Make(s, "Ball", Vec3(-5.0f, 0.0f, 0.0f), Sphere(0.1f), &free);
        zone = Make(s, "Zone", Vec3(0.0f), Box(Vec3(0.5f), true), nullptr);
        ball.body->SetVelocity(Vec3(0.0f, 1.0f, 0.0f));
    });
    app.Step();
    ball.object->SetPosition(Vec3(5.0f, 0.0f, 0.0f));
    app.Step(5);
    EXPECT_TRUE(zone.log->entries.empty());
    // The body goes on from where it was put, with its velocity.
    EXPECT_NEAR(ball.object->position().x, 5.0f, 1e-4f);
    EXPECT_NEAR(ball.object->position().y, 5 * Time::kFixedStep, 1e-4f);
    EXPECT_NEAR(ball.body->position().x, 5.0f, 1e-4f);
}

TEST_F(PhysicsTest, TeleportingABodyOutOfAVolumeReportsLeavingItAndEnteringWhereItLands) {
    Built ball{}, here{}, there{};
    Load([&](Scene& s) {
        RigidbodyDef free = Floating();
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &free);
        here = Make(s, "Here", Vec3(0.0f), Box(Vec3(0.5f), true), nullptr);
        there = Make(s, "There", Vec3(50.0f, 0.0f, 0.0f), Box(Vec3(0.5f), true), nullptr);
    });
    app.Step(3);
    EXPECT_EQ(here.log->entries, std::vector<std::string>{"enter Ball"});
    // Far beyond anything the body was near: the volume it was in still hears that it left.
    ball.object->SetPosition(Vec3(50.0f, 0.0f, 0.0f));
    app.Step(3);
    EXPECT_EQ(here.log->entries, (std::vector<std::string>{"enter Ball", "exit Ball"}));
    EXPECT_EQ(there.log->entries, std::vector<std::string>{"enter Ball"});
    EXPECT_EQ(ball.log->entries, (std::vector<std::string>{"enter Here", "exit Here", "enter There"}));
}

TEST_F(PhysicsTest, SlowFramesSlowTheGameInsteadOfDroppingPhysicsTime) {
    Built ball{};
    Load([&](Scene& s) {
        RigidbodyDef free = Floating();
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &free);
        ball.body->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    });
    auto countWarnings = [&] {
        int n = 0;
        for (const LogEntry& e : app.engine().log().entries()) n += e.level == LogLevel::Warning;
        return n;
    };
    double start = app.engine().time().timeAsDouble();
    // Hitches longer than a frame may take: one quarter second played in full, then four halves.
    app.engine().Frame(0.25);
    EXPECT_NEAR(ball.object->position().x, 0.25 - app.engine().fixedAccumulator(), 1e-4);
    EXPECT_EQ(countWarnings(), 0);
    for (int i = 0; i < 4; ++i) app.engine().Frame(0.5);
    double clock = app.engine().time().timeAsDouble() - start;
    EXPECT_NEAR(clock, 0.25 + 4 * app.engine().time().maximumDeltaTime(), 1e-9);
    // The ball moved exactly as far as the clock says, owing at most the part of a step left over.
    EXPECT_NEAR(ball.object->position().x, clock - app.engine().fixedAccumulator(), 1e-4);
    EXPECT_EQ(countWarnings(), 1);
    // Ordinary frames after it keep clock and ball together too.
    for (int i = 0; i < 30; ++i) app.engine().Frame(1.0 / 60.0);
    clock = app.engine().time().timeAsDouble() - start;
    EXPECT_NEAR(ball.object->position().x, clock - app.engine().fixedAccumulator(), 1e-4);
    EXPECT_EQ(countWarnings(), 1);
}

struct ForceCase {
    float mass;
    Vec3 force;
};

void PrintTo(const ForceCase& c, std::ostream* os) {
    *os << "mass " << c.mass << ", force (" << c.force.x << ", " << c.force.y << ", " << c.force.z << ")";
}

class PhysicsForce : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(PhysicsForce, AddForceChangesVelocityAtOnceByOneStep) {
    const ForceCase& c = GetParam();
    Built ball{};
    Load([&](Scene& s) {
        RigidbodyDef def = Floating();
        def.mass = c.mass;
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &def);
    });
    ball.body->SetVelocity(Vec3(1.0f, 0.0f, 0.0f));
    ball.body->AddForce(c.force);
    Vec3 expected = Vec3(1.0f, 0.0f, 0.0f) + c.force * Time::kFixedStep / c.mass;
    Vec3 v = ball.body->velocity();
    EXPECT_NEAR(v.x, expected.x, 1e-4f);
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(v.z, expected.z, 1e-4f);
    // Once only: the next step carries the body at that velocity and adds nothing.
    app.Step();
    v = ball.body->velocity();
    EXPECT_NEAR(v.y, expected.y, 1e-4f);
    EXPECT_NEAR(ball.object->position().y, expected.y * Time::kFixedStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(PhysicsMasses, PhysicsForce,
                         ::testing::Values(ForceCase{1.0f, Vec3(0.0f, 100.0f, 0.0f)},
                                           ForceCase{0.16f, Vec3(250.0f, 1500.0f, -40.0f)},
                                           ForceCase{5.0f, Vec3(0.0f, 10.0f, 0.0f)}));

TEST_F(PhysicsTest, VelocitySetBeforeTheBodyExistsTakesEffect) {
    Built ball{};
    Load([&](Scene& s) {
        SceneObject* o = s.CreateObject("Ball");
        // Rigidbody first, collider later: the Bullet body only exists once both are there.
        Rigidbody* rb = o->AddComponent<Rigidbody>(Floating());
        rb->SetVelocity(Vec3(0.0f, 0.0f, 2.0f));
        rb->AddForce(Vec3(0.0f, 0.0f, 50.0f));
        o->AddComponent<Collider>(Sphere(0.1f));
        ball = {o, rb, nullptr};
    });
    app.Step(10);
    EXPECT_NEAR(ball.body->velocity().z, 3.0f, 1e-4f);
    EXPECT_NEAR(ball.object->position().z, 3.0f * 10 * Time::kFixedStep, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndKeepsVelocityForWhenItIsReleased) {
    Built ball{};
    Load([&](Scene& s) {
        RigidbodyDef held = Floating(true);
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &held);
    });
    ball.body->AddForce(Vec3(100.0f, 0.0f, 0.0f));
    ball.body->SetVelocity(Vec3(0.0f, 0.0f, 1.0f));
    app.Step(5);
    EXPECT_EQ(ball.object->position(), Vec3(0.0f));
    ball.body->SetKinematic(false);
    app.Step(5);
    EXPECT_NEAR(ball.object->position().z, 5 * Time::kFixedStep, 1e-4f);
    EXPECT_NEAR(ball.object->position().x, 0.0f, 1e-5f);
}

TEST_F(PhysicsTest, DragSlowsABodyByItsFactorEverySubstep) {
    Built ball{};
    Load([&](Scene& s) {
        RigidbodyDef def = Floating();
        def.drag = 2.0f;
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &def);
        ball.body->SetVelocity(Vec3(10.0f, 0.0f, 0.0f));
    });
    app.Step(50);
    // One second of 200 substeps, each multiplying by 1 / (1 + 2 * 0.005).
    EXPECT_NEAR(ball.body->velocity().x, 10.0f * std::pow(1.0f / 1.01f, 200.0f), 1e-3f);
}

TEST_F(PhysicsTest, WorldGravityMovesEveryDynamicBodyThatUsesGravity) {
    Built falling{}, weightless{}, held{}, asleep{}, late{};
    Load([&](Scene& s) {
        RigidbodyDef normal;
        RigidbodyDef noGravity;
        noGravity.useGravity = false;
        RigidbodyDef kinematic;
        kinematic.isKinematic = true;
        falling = Make(s, "Falling", Vec3(0.0f, 0.0f, 0.0f), Sphere(0.1f), &normal);
        weightless = Make(s, "Weightless", Vec3(0.0f, 0.0f, 10.0f), Sphere(0.1f), &noGravity);
        held = Make(s, "Held", Vec3(0.0f, 0.0f, 20.0f), Sphere(0.1f), &kinematic);
        asleep = Make(s, "Asleep", Vec3(0.0f, 0.0f, 30.0f), Sphere(0.1f), &normal);
        asleep.object->SetActive(false);
    });
    EXPECT_EQ(world().gravity(), Vec3(0.0f, -9.81f, 0.0f));
    Vec3 sideways(4.0f, 0.0f, 0.0f);
    world().SetGravity(sideways);
    asleep.object->SetActive(true);
    {
        RigidbodyDef normal;
        late = Make(app.scene(), "Late", Vec3(0.0f, 0.0f, 40.0f), Sphere(0.1f), &normal);
    }
    app.Step(50);
    // Integrated per substep, so a little more than 1/2 g t^2.
    for (const Built* b : {&falling, &asleep, &late}) {
        SCOPED_TRACE(b->object->name());
        EXPECT_NEAR(b->body->velocity().x, 4.0f, 1e-3f);
        EXPECT_NEAR(b->object->position().x, 2.0f, 0.02f);
        EXPECT_NEAR(b->object->position().y, 0.0f, 1e-5f);
    }
    EXPECT_EQ(weightless.object->position(), Vec3(0.0f, 0.0f, 10.0f));
    EXPECT_EQ(held.object->position(), Vec3(0.0f, 0.0f, 20.0f));

    // Gravity turned on later uses the world's current gravity.
    weightless.body->SetUseGravity(true);
    app.Step(50);
    EXPECT_NEAR(weightless.object->position().x, 2.0f, 0.02f);

    // With time stopped nothing moves at all.
    app.engine().time().SetTimeScale(0.0f);
    Vec3 before = falling.object->position();
    app.Step(20);
    EXPECT_EQ(falling.object->position(), before);
}

TEST_F(PhysicsTest, BallBouncingOnStaticBoxReportsOneCollisionPerBounce) {
    Built ball{}, ground{};
    Load([&](Scene& s) {
        RigidbodyDef def;
        def.continuous = true;
        ball = Make(s, "Ball", Vec3(0.0f, 2.0f, 0.0f), Sphere(0.25f, 0.8f), &def);
        ColliderDef floor = Box(Vec3(5.0f, 0.5f, 5.0f));
        floor.restitution = 0.8f;
        ground = Make(s, "Ground", Vec3(0.0f, -0.5f, 0.0f), floor, nullptr);
    });
    // Down, up, and back to the top of the first bounce.
    ASSERT_TRUE(app.RunUntil([&] { return ball.body->velocity().y > 0.0f; }, 200));
    ASSERT_TRUE(app.RunUntil([&] { return ball.body->velocity().y <= 0.0f; }, 200));
    EXPECT_EQ(ball.log->entries, std::vector<std::string>{"hit Ground"});
    EXPECT_EQ(ground.log->entries, std::vector<std::string>{"hit Ball"});
    // A restitution of 0.8 brings it back to about 0.64 of the drop of 1.75 above the box.
    EXPECT_NEAR(ball.object->position().y - 0.25f, 0.64f * 1.75f, 0.15f);
    // The second bounce keeps the same share of its height, wherever the substeps fall.
    ASSERT_TRUE(app.RunUntil([&] { return ball.body->velocity().y > 0.0f; }, 200));
    ASSERT_TRUE(app.RunUntil([&] { return ball.body->velocity().y <= 0.0f; }, 200));
    EXPECT_EQ(ball.log->Count("hit Ground"), 2);
    EXPECT_EQ(ground.log->Count("hit Ball"), 2);
    EXPECT_NEAR(ball.object->position().y - 0.25f, 0.64f * 0.64f * 1.75f, 0.1f);
}

TEST_F(PhysicsTest, KinematicChildFollowsItsParentAndFallsOnceReleased) {
    Built ball{}, zone{};
    SceneObject* hand = nullptr;
    Load([&](Scene& s) {
        hand = s.CreateObject("Hand");
        hand->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
        RigidbodyDef held;
        held.isKinematic = true;
        ball = Make(s, "Ball", Vec3(0.0f), Sphere(0.1f), &held);
        ball.object->SetParent(hand, false);
        ball.object->SetLocalPosition(Vec3(0.0f, 0.0f, 0.5f));
        zone = Make(s, "Zone", Vec3(2.0f, 2.0f, 0.5f), Box(Vec3(0.5f), true), nullptr);
        hand->AddComponent<EveryFrame>([hand] { hand->Translate(Vec3(0.1f, 0.0f, 0.0f)); });
    });
    app.Step(20);
    // The hand has carried the ball into the zone; physics sees it there.
    EXPECT_NEAR(ball.body->position().x, 2.0f, 0.11f);
    EXPECT_NEAR(ball.body->position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(ball.body->position().z, 0.5f, 1e-5f);
    EXPECT_EQ(zone.log->entries, std::vector<std::string>{"enter Ball"});

    app.Step(10);
    Vec3 released = ball.object->position();
    ball.object->SetParent(nullptr);
    ball.body->SetKinematic(false);
    EXPECT_EQ(ball.object->position(), released);
    app.Step();
    // The hand goes on; the ball falls from where it was let go.
    EXPECT_NEAR(ball.object->position().x, released.x, 1e-4f);
    EXPECT_LT(ball.object->position().y, released.y);
    app.Step(20);
    EXPECT_NEAR(ball.object->position().x, released.x, 1e-4f);
    EXPECT_LT(ball.object->position().y, released.y - 0.5f);

    // And caught again: kinematic bodies stay put.
    ball.body->SetKinematic(true);
    Vec3 caught = ball.object->position();
    app.Step(10);
    EXPECT_EQ(ball.object->position(), caught);
    ball.body->SetKinematic(false);
    app.Step(10);
    EXPECT_LT(ball.object->position().y, caught.y - 0.05f);
}

TEST_F(PhysicsTest, KinematicBodyPushesADynamicOne) {
    Built pusher{}, box{};
    Load([&](Scene& s) {
        RigidbodyDef kinematic = Floating(true);
        RigidbodyDef free = Floating();
        pusher = Make(s, "Pusher", Vec3(-2.0f, 0.0f, 0.0f), Box(Vec3(0.5f)), &kinematic);
        box = Make(s, "Box", Vec3(0.0f), Box(Vec3(0.5f)), &free);
        SceneObject* p = pusher.object;
        p->AddComponent<EveryFrame>([p] { p->Translate(Vec3(0.05f, 0.0f, 0.0f)); });
    });
    app.Step(40);
    EXPECT_GT(box.object->position().x, 0.5f);
    EXPECT_GE(box.object->position().x - pusher.object->position().x, 0.95f);
    EXPECT_EQ(pusher.log->entries, std::vector<std::string>{"hit Box"});
    EXPECT_EQ(box.log->entries, std::vector<std::string>{"hit Pusher"});
}

TEST_F(PhysicsTest, KinematicBodyMovedWhileNothingIsDynamicPushesAtItsOwnSpeed) {
    Built pusher{}, box{};
    Load([&](Scene& s) {
        RigidbodyDef kinematic = Floating(true);
        pusher = Make(s, "Pusher", Vec3(-3.0f, 0.0f, 0.0f), Box(Vec3(0.5f)), &kinematic);
        box = Make(s, "Box", Vec3(0.0f), Box(Vec3(0.5f)), &kinematic);
        SceneObject* p = pusher.object;
        p->AddComponent<EveryFrame>([p] { p->Translate(Vec3(0.05f, 0.0f, 0.0f)); });
    });
    // A second of steps with nothing dynamic, then the box is let go just ahead of the pusher.
    app.Step(50);
    ASSERT_LT(pusher.object->position().x, -0.5f);
    box.body->SetKinematic(false);
    app.Step(30);
    // The push comes from the pusher's speed over one step (2.5 units a second), not from all
    // the ground it covered while nothing was simulated.
    EXPECT_GT(box.body->velocity().x, 1.0f);
    EXPECT_LT(box.body->velocity().x, 4.0f);
    EXPECT_EQ(box.log->entries, std::vector<std::string>{"hit Pusher"});
}

TEST_F(PhysicsTest, DestroyedObjectGetsNoEvents) {
    Built ball{}, zone{}, second{};
    std::vector<std::string> ballHeard;
    Load([&](Scene& s) {
        RigidbodyDef free = Floating();
        ball = Make(s, "Ball", Vec3(-1.0f, 0.0f, 0.0f), Sphere(0.1f), &free);
        ball.log->copy = &ballHeard;
        zone = Make(s, "Zone", Vec3(0.0f), Box(Vec3(0.2f), true), nullptr);
        zone.object->AddComponent<DestroyEntering>();
        second = Make(s, "Second", Vec3(1.0f, 0.0f, 0.0f), Box(Vec3(0.2f), true), nullptr);
        ball.body->SetVelocity(Vec3(20.0f, 0.0f, 0.0f));
    });
    app.Step(10);
    // The zone heard of the ball, which it destroyed before the ball itself was told.
    EXPECT_EQ(zone.log->entries, std::vector<std::string>{"enter Ball"});
    EXPECT_TRUE(ballHeard.empty());
    EXPECT_TRUE(second.log->entries.empty());
    EXPECT_EQ(app.scene().FindByName("Ball"), nullptr);
}

TEST_F(PhysicsTest, InactiveObjectsTakeNoPartUntilReactivated) {
    Built ball{}, zone{};
    Load([&](Scene& s) {
        RigidbodyDef free = Floating();
        ball = Make(s, "Ball", Vec3(-1.0f, 0.0f, 0.0f), Sphere(0.1f), &free);
        zone = Make(s, "Zone", Vec3(0.0f), Box(Vec3(0.2f), true), nullptr);
        ball.body->SetVelocity(Vec3(5.0f, 0.0f, 0.0f));
    });
    app.Step(5);
    zone.object->SetActive(false);
    app.Step(10);
    EXPECT_TRUE(ball.log->entries.empty());
    zone.object->SetActive(true);
    ball.object->SetActive(false);
    Vec3 parked = ball.object->position();
    app.Step(10);
    EXPECT_EQ(ball.object->position(), parked);
    // Back in, it crosses the volume on its way back.
    ball.object->SetActive(true);
    ball.body->SetVelocity(Vec3(-5.0f, 0.0f, 0.0f));
    app.Step(20);
    EXPECT_LT(ball.object->position().x, -0.5f);
    EXPECT_EQ(ball.log->entries, (std::vector<std::string>{"enter Zone", "exit Zone"}));
}

// A ground, a wicket of three stumps and two bails, and a ball, played delivery after delivery
// the way a match scene plays them: everything reset, the ball let go, the wicket knocked down.
class PhysicsDeliveries : public PhysicsTest {
  protected:
    void SetUp() override {
        Load([this](Scene& s) {
            Make(s, "Ground", Vec3(0.0f, -0.5f, 0.0f), Box(Vec3(20.0f, 0.5f, 20.0f)), nullptr);
            RigidbodyDef piece;
            piece.mass = 0.3f;
            piece.isKinematic = true;
            for (int i = 0; i < 5; ++i) {
                ColliderDef shape;
                bool stump = i < 3;
                shape.shape = stump ? ShapeType::Cylinder : ShapeType::Box;
                shape.halfExtents = stump ? Vec3(0.08f, 1.42f, 0.08f) : Vec3(0.19f, 0.05f, 0.05f);
                shape.restitution = 0.2f;
                Vec3 at = stump ? Vec3((i - 1) * 0.38f, 1.42f, 0.0f) : Vec3((i - 3.5f) * 0.38f, 2.9f, 0.0f);
                starts.push_back(at);
                pieces.push_back(Make(s, "Piece" + std::to_string(i), at, shape, &piece).body);
            }
            RigidbodyDef ballDef;
            ballDef.isKinematic = true;
            ballDef.continuous = true;
            ball = Make(s, "Ball", Vec3(0.0f, 1.5f, -6.0f), Sphere(0.2f, 0.5f), &ballDef).body;
        });
    }

    // Plays one delivery aimed at `x` and returns every piece's and the ball's position in every
    // frame of it. The wicket goes down `knockAfter` frames after the release, or stays up.
    std::vector<Vec3> Play(float x, int knockAfter) {
        for (size_t i = 0; i < pieces.size(); ++i) {
            pieces[i]->SetKinematic(true);
            pieces[i]->object().SetPosition(starts[i]);
            pieces[i]->object().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
        ball->SetKinematic(true);
        ball->object().SetPosition(Vec3(x, 1.5f, -6.0f));
        ball->object().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        app.Step(5);
        ball->SetKinematic(false);
        ball->SetVelocity(Vec3(0.0f, 0.0f, 12.0f));
        std::vector<Vec3> path;
        for (int frame = 0; frame < 150; ++frame) {
            if (frame == knockAfter)
                for (Rigidbody* p : pieces) {
                    p->SetKinematic(false);
                    p->AddForce(250.0f * (p->object().position() - ball->object().position()));
                }
            app.Step(1);
            for (Rigidbody* p : pieces) path.push_back(p->object().position());
            path.push_back(ball->object().position());
        }
        return path;
    }

    std::vector<Rigidbody*> pieces;
    std::vector<Vec3> starts;
    Rigidbody* ball = nullptr;
};

// The first frame in which two plays of a delivery part, or -1.
int FirstDifference(const std::vector<Vec3>& a, const std::vector<Vec3>& b, size_t perFrame) {
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i]) return static_cast<int>(i / perFrame);
    return a.size() == b.size() ? -1 : static_cast<int>(std::min(a.size(), b.size()) / perFrame);
}

TEST_F(PhysicsDeliveries, ADeliveryPlaysOutTheSameWhateverCameBefore) {
    const size_t perFrame = pieces.size() + 1;
    const std::vector<Vec3> first = Play(0.05f, 20);
    // The same delivery again, after itself, after one that knocked the wicket another way and
    // after one that missed it: nothing of the earlier deliveries may reach into it.
    EXPECT_EQ(FirstDifference(Play(0.05f, 20), first, perFrame), -1);
    Play(-0.3f, 10);
    EXPECT_EQ(FirstDifference(Play(0.05f, 20), first, perFrame), -1);
    Play(3.0f, -1);
    EXPECT_EQ(FirstDifference(Play(0.05f, 20), first, perFrame), -1);
    // The wicket did go down.
    EXPECT_GT(glm::length(first[first.size() - 2] - starts.back()), 1.0f);
}

RigidbodyDef Settling() {
    RigidbodyDef def;
    def.settleTime = 0.2f;
    def.settleDistance = 0.01f;
    def.settleAngle = 0.05f;
    return def;
}

// A knocked-over piece lies still and then sleeps: not a bit of it moves while it sleeps, however
// its contacts would twitch awake. A ball rolled into it wakes it and moves it.
TEST_F(PhysicsTest, ASettlingBodySleepsOnceItLiesStillAndWakesWhenHit) {
    Built piece{}, ball{};
    Load([&](Scene& s) {
        Make(s, "Ground", Vec3(0.0f, -0.5f, 0.0f), Box(Vec3(10.0f, 0.5f, 10.0f)), nullptr);
        RigidbodyDef settling = Settling();
        piece = Make(s, "Piece", Vec3(0.0f, 0.3f, 0.0f), Box(Vec3(0.4f, 0.08f, 0.08f)), &settling);
        piece.object->SetEulerAngles(Vec3(0.0f, 0.0f, 20.0f));
        RigidbodyDef held = Floating(true);
        ball = Make(s, "Ball", Vec3(-3.0f, 0.1f, 0.0f), Sphere(0.1f), &held);
    });
    app.Step(60);
    const Vec3 rest = piece.object->position();
    const Quat turn = piece.object->rotation();
    for (int frame = 0; frame < 25; ++frame) {
        app.Step(1);
        ASSERT_EQ(piece.object->position(), rest) << "frame " << frame;
        ASSERT_EQ(piece.object->rotation(), turn) << "frame " << frame;
        ASSERT_EQ(piece.body->velocity(), Vec3(0.0f)) << "frame " << frame;
    }
    EXPECT_NEAR(rest.y, 0.08f, 0.02f);

    ball.body->SetKinematic(false);
    ball.body->SetVelocity(Vec3(8.0f, 0.0f, 0.0f));
    app.Step(30);
    EXPECT_EQ(ball.log->Count("hit Piece"), 1);
    EXPECT_GT(glm::length(piece.object->position() - rest), 0.05f);
}

// Far from everything, with nothing touching it, a piece drifting and turning slowly enough
// sleeps just the same, and a push wakes it; one drifting faster keeps going.
TEST_F(PhysicsTest, ASettlingBodyWithNothingNearSleepsAloneAndWakesWhenPushed) {
    struct Drift {
        const char* name;
        float speed;
        bool sleeps;
    };
    for (const Drift& drift : {Drift{"slow", 0.01f, true}, Drift{"fast", 0.2f, false}}) {
        SCOPED_TRACE(drift.name);
        Built piece{};
        Load([&](Scene& s) {
            RigidbodyDef settling = Settling();
            settling.useGravity = false;
            piece = Make(s, "Piece", Vec3(0.0f, 5.0f, 0.0f), Box(Vec3(0.4f, 0.08f, 0.08f)), &settling);
            piece.body->SetVelocity(Vec3(drift.speed, 0.0f, 0.0f));
            piece.body->SetAngularVelocity(Vec3(0.0f, 0.02f, 0.0f));
        });
        app.Step(30);
        const Vec3 at = piece.object->position();
        app.Step(10);
        EXPECT_EQ(piece.object->position() == at, drift.sleeps);
        EXPECT_EQ(piece.body->velocity() == Vec3(0.0f), drift.sleeps);
        piece.body->AddForce(Vec3(0.0f, 60.0f, 0.0f));
        app.Step(2);
        EXPECT_GT(piece.object->position().y, at.y);
    }
}

// Sliding slowly over ice (2 cm in its settle time, where 1 cm would do) it keeps sliding.
TEST_F(PhysicsTest, ASettlingBodyThatKeepsMovingSlowlyStaysAwake) {
    Built piece{};
    Load([&](Scene& s) {
        ColliderDef ice = Box(Vec3(10.0f, 0.5f, 10.0f));
        ice.friction = 0.0f;
        Make(s, "Ice", Vec3(0.0f, -0.5f, 0.0f), ice, nullptr);
        ColliderDef block = Box(Vec3(0.4f, 0.08f, 0.08f));
        block.friction = 0.0f;
        RigidbodyDef settling = Settling();
        piece = Make(s, "Piece", Vec3(0.0f, 0.08f, 0.0f), block, &settling);
        piece.body->SetVelocity(Vec3(0.1f, 0.0f, 0.0f));
    });
    app.Step(75);
    EXPECT_NEAR(piece.body->velocity().x, 0.1f, 0.01f);
    EXPECT_NEAR(piece.object->position().x, 0.15f, 0.01f);
}

}  // namespace
