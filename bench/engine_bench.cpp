// Headless frames per second of a small arena: static scenery, a bouncing ball, stumps and zones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "engine/backends/headless/headless_app.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"

using namespace engine;

namespace {

// Scenery that does a little work every frame, as game behaviours do.
class Spinner : public Behaviour {
  public:
    // The angle is computed from the clock, not added up frame by frame, so uneven frame times
    // cause no drift: at time 2 it is 90.
    void Update() override { object().SetLocalEulerAngles(Vec3(0.0f, time().time() * 45.0f, 0.0f)); }
};

// Keeps the ball moving: a kick whenever it has nearly stopped.
class Kicker : public Behaviour {
  public:
    void FixedUpdate() override {
        auto* rb = object().GetComponent<Rigidbody>();
        if (glm::length(rb->velocity()) >= 2.0f) return;
        // Low and flat, alternating sides, so it stays inside the walls.
        float side = ++kicks % 2 ? 1.0f : -1.0f;
        // Only x changes sign: the first kick makes `kicks` 1 and pushes towards +x, the second
        // towards -x, while z is pushed the same way each time.
        rb->AddForce(Vec3(70.0f * side, 40.0f, 50.0f));
    }
    int kicks = 0;
};

// Knocks the stumps loose on a zone entry and stands them up again a second later.
class StumpKeeper : public Behaviour {
  public:
    // Invoke and IsInvoking find the method by this string, so the name must match in all three
    // places.
    StumpKeeper() { Declare("StandUp", &StumpKeeper::StandUp); }
    // The entering object is not examined, so the ball is not the only thing that can set this
    // off.
    void OnTriggerEnter(SceneObject& /*other*/) override {
        for (Rigidbody* rb : stumps) rb->SetKinematic(false);
        // A second entry while a call is pending neither queues another nor delays the first:
        // entries at 0 s and 0.5 s give one StandUp at 1 s.
        if (!IsInvoking("StandUp")) Invoke("StandUp", 1.0f);
    }
    void StandUp() {
        for (size_t i = 0; i < stumps.size(); ++i) {
            // Must stay the same rule as in BuildArena: stumps 0, 2 and 4 kinematic, 1 and 3
            // dynamic.
            stumps[i]->SetKinematic(i % 2 == 0);
            stumps[i]->object().SetPosition(home[i]);
            stumps[i]->object().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    // Not owned. BuildArena fills both vectors in step, and StandUp relies on `home[i]` belonging
    // to `stumps[i]`.
    std::vector<Rigidbody*> stumps;
    std::vector<Vec3> home;
};

// `half` holds half extents, as the collider takes them; the mesh wants the full size, hence the
// doubling. No Rigidbody is added, which is what keeps the box static.
SceneObject* StaticBox(Scene& s, const std::string& name, Vec3 position, Vec3 half) {
    SceneObject* o = s.CreateObject(name);
    o->SetPosition(position);
    ColliderDef def;
    def.halfExtents = half;
    def.restitution = 0.6f;
    o->AddComponent<Collider>(def);
    MeshRendererDef mesh;
    mesh.size = half * 2.0f;
    o->AddComponent<MeshRenderer>(mesh);
    return o;
}

void BuildArena(Scene& s) {
    // The centre lies half a unit down so that the top surface is at y = 0. The walls' inner faces
    // stand at 10, flush with the ground's edges.
    StaticBox(s, "Ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 0.5f, 10.0f));
    StaticBox(s, "WallN", Vec3(0.0f, 2.0f, 10.5f), Vec3(10.0f, 2.0f, 0.5f));
    StaticBox(s, "WallS", Vec3(0.0f, 2.0f, -10.5f), Vec3(10.0f, 2.0f, 0.5f));
    StaticBox(s, "WallE", Vec3(10.5f, 2.0f, 0.0f), Vec3(0.5f, 2.0f, 10.0f));
    StaticBox(s, "WallW", Vec3(-10.5f, 2.0f, 0.0f), Vec3(0.5f, 2.0f, 10.0f));
    // 45 more pieces of scenery around the edge, five of them turning.
    for (int i = 0; i < 45; ++i) {
        float along = -9.0f + static_cast<float>(i % 15) * 1.25f;
        float side = i < 15 ? 9.0f : (i < 30 ? -9.0f : 0.0f);
        // Boxes 0-14 line z = 9, 15-29 line z = -9, and 30-44 run along x = 9, where `side` is
        // unused. `along` goes from -9 to 8.5.
        Vec3 p = i < 30 ? Vec3(along, 0.25f, side) : Vec3(9.0f, 0.25f, along);
        SceneObject* box = StaticBox(s, "Scenery" + std::to_string(i), p, Vec3(0.25f));
        if (i % 9 == 0) box->AddComponent<Spinner>();
    }

    SceneObject* ball = s.CreateObject("Ball");
    ball->SetTag("ball");
    ball->SetPosition(Vec3(0.0f, 2.0f, 0.0f));
    ColliderDef sphere;
    sphere.shape = ShapeType::Sphere;
    sphere.radius = 0.12f;
    sphere.restitution = 0.8f;
    ball->AddComponent<Collider>(sphere);
    RigidbodyDef fast;
    fast.mass = 0.16f;
    // At its starting speed of about 10.8 the ball covers 0.18 in a sixtieth of a second, more
    // than a stump's 0.04 thickness, so tests at separate positions alone could miss one.
    fast.continuous = true;
    ball->AddComponent<Rigidbody>(fast)->SetVelocity(Vec3(9.0f, 0.0f, 6.0f));
    ball->AddComponent<Kicker>();

    SceneObject* keeperZone = s.CreateObject("Wickets");
    keeperZone->SetPosition(Vec3(-6.0f, 0.5f, 0.0f));
    ColliderDef zone;
    zone.halfExtents = Vec3(1.0f, 0.5f, 1.5f);
    zone.isTrigger = true;
    keeperZone->AddComponent<Collider>(zone);
    auto* keeper = keeperZone->AddComponent<StumpKeeper>();

    SceneObject* scoring = s.CreateObject("Point4");
    scoring->SetPosition(Vec3(4.0f, 1.0f, 0.0f));
    // Reuses `zone`, so this collider is a trigger too; only the extents differ.
    zone.halfExtents = Vec3(0.1f, 1.0f, 8.0f);
    scoring->AddComponent<Collider>(zone);

    for (int i = 0; i < 5; ++i) {
        SceneObject* stump = s.CreateObject("Stump" + std::to_string(i));
        // The base sits at y = 0.01, just clear of the ground, and the 0.1 spacing leaves gaps of
        // 0.06 between stumps.
        Vec3 home(-6.0f, 0.36f, -0.2f + 0.1f * static_cast<float>(i));
        stump->SetPosition(home);
        ColliderDef piece;
        piece.halfExtents = Vec3(0.02f, 0.35f, 0.02f);
        stump->AddComponent<Collider>(piece);
        RigidbodyDef def;
        def.mass = 0.3f;
        def.isKinematic = i % 2 == 0;
        keeper->stumps.push_back(stump->AddComponent<Rigidbody>(def));
        keeper->home.push_back(home);
    }
}

void BM_HeadlessArenaFrames(benchmark::State& state) {
    std::string tmpl = (std::filesystem::temp_directory_path() / "cricket-bench-XXXXXX").string();
    // mkdtemp writes the unique name into `tmpl` itself, which therefore cannot be const.
    std::string dir = std::string(mkdtemp(tmpl.data())) + "/";
    {
        // The inner block destroys the app before its data directory is removed.
        HeadlessApp app{testing_support::QuietConfig(dir, 1), 1.0 / 60.0};
        app.RegisterScene("Arena", BuildArena);
        app.LoadScene("Arena");
        long frames = 0;
        for (auto _ : state) {
            app.Step();
            ++frames;
        }
        state.counters["frames_per_second"] =
            benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessArenaFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
