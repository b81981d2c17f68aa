// Bullet's memory pool: blocks given back are handed out again, and a world that refills itself
// every delivery stops taking memory from the heap once it has played one.
#include "engine/physics/bullet_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "test_support.h"

using namespace engine;

namespace {

TEST(BulletMemoryTest, AFreedBlockServesTheNextRequestOfItsSizeAndKeepsWhatIsWrittenInIt) {
    struct Case {
        std::size_t size;
        // A later request of this size gets the freed block back.
        std::size_t sameBlock;
    };
    // Small and mid-sized blocks, the largest pooled one, and one the heap serves directly.
    const Case cases[] = {{1, 16}, {17, 40}, {1000, 900}, {65520, 40000}, {200000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        auto* block = static_cast<unsigned char*>(BulletPoolAllocate(c.size));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        std::memset(block, 0xA5, c.size);
        // A neighbour of another size must not disturb it.
        void* other = BulletPoolAllocate(c.size * 4 + 64);
        std::memset(other, 0x5A, c.size * 4 + 64);
        EXPECT_EQ(block[0], 0xA5);
        EXPECT_EQ(block[c.size - 1], 0xA5);
        BulletPoolFree(other);
        BulletPoolFree(block);
        if (c.sameBlock == 0) continue;
        void* again = BulletPoolAllocate(c.sameBlock);
        EXPECT_EQ(again, block);
        BulletPoolFree(again);
    }
    BulletPoolFree(nullptr);
}

TEST(BulletMemoryTest, AWorldRefilledForEveryDeliveryTakesNoNewMemoryAfterTheFirst) {
#if !CRICKET_PHYSICS_FAST_PATH
    GTEST_SKIP() << "built without the physics fast path, whose part the pool is";
#endif
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1), Time::kFixedStep};
    Rigidbody* ball = nullptr;
    std::vector<SceneObject*> stumps;
    app.RegisterScene("Nets", [&](Scene& s) {
        ColliderDef ground;
        ground.shape = ShapeType::Box;
        ground.halfExtents = Vec3(10.0f, 0.5f, 10.0f);
        s.CreateObject("Ground")->AddComponent<Collider>(ground);
        ColliderDef stump;
        stump.shape = ShapeType::Box;
        stump.halfExtents = Vec3(0.02f, 0.35f, 0.02f);
        for (int i = 0; i < 3; ++i) {
            SceneObject* o = s.CreateObject("Stump" + std::to_string(i));
            o->SetPosition(Vec3(0.1f * static_cast<float>(i), 0.86f, 2.0f));
            o->AddComponent<Collider>(stump);
            RigidbodyDef standing;
            standing.isKinematic = true;
            o->AddComponent<Rigidbody>(standing);
            stumps.push_back(o);
        }
        ColliderDef sphere;
        sphere.shape = ShapeType::Sphere;
        sphere.radius = 0.036f;
        SceneObject* b = s.CreateObject("Ball");
        RigidbodyDef held;
        held.isKinematic = true;
        held.continuous = true;
        b->AddComponent<Collider>(sphere);
        ball = b->AddComponent<Rigidbody>(held);
    });
    app.LoadScene("Nets");

    // A delivery: the ball thrown at the stumps, which fall, then everything set back, still.
    auto deliver = [&] {
        ball->object().SetPosition(Vec3(0.1f, 1.0f, -2.0f));
        ball->SetKinematic(false);
        ball->SetVelocity(Vec3(0.0f, 0.0f, 12.0f));
        for (SceneObject* stump : stumps) stump->GetComponent<Rigidbody>()->SetKinematic(false);
        app.Step(90);
        ball->SetKinematic(true);
        for (size_t i = 0; i < stumps.size(); ++i) {
            stumps[i]->GetComponent<Rigidbody>()->SetKinematic(true);
            stumps[i]->SetPosition(Vec3(0.1f * static_cast<float>(i), 0.86f, 2.0f));
            stumps[i]->SetEulerAngles(Vec3(0.0f));
        }
        app.Step(10);
    };
    deliver();
    const BulletMemoryUse first = BulletPoolUse();
    for (int i = 0; i < 4; ++i) deliver();
    const BulletMemoryUse later = BulletPoolUse();
    // Bullet asked for memory all along, and was served from blocks it had given back.
    EXPECT_GT(later.requests, first.requests + 100);
    EXPECT_EQ(later.blocksMade, first.blocksMade);
}

}  // namespace
