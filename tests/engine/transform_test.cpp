// Cached world transforms: every read after any change equals the value computed afresh from the
// local values up the parent chain, to the bit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/scene.h"
#include "test_support.h"

using namespace engine;

namespace {

// The uncached definition of each world value, the way the scene graph always computed them.
Quat FreshRotation(const SceneObject& o) {
    // The product is normalised at each level of the chain, and a root's own rotation is returned
    // untouched. The tests compare with EXPECT_EQ, so the rounding counts: normalising once at the
    // end could differ in the last bits.
    return o.parent() ? glm::normalize(FreshRotation(*o.parent()) * o.localRotation()) : o.localRotation();
}

// Works up to the root, adding each local offset after turning it by the parent's world rotation;
// scale plays no part. With the root at (3, 0, -2) and turned 90 degrees about y, the arm's offset
// (0.2, 1.4, 0) turns to about (0, 1.4, -0.2), which puts the arm near (3, 1.4, -2.2).
Vec3 FreshPosition(const SceneObject& o) {
    return o.parent() ? FreshPosition(*o.parent()) + FreshRotation(*o.parent()) * o.localPosition()
                      : o.localPosition();
}

// Multiplies whole matrices down the chain instead of building one from FreshPosition and
// FreshRotation. Those round differently, so an exact comparison needs this same order of
// operations.
Mat4 FreshMatrix(const SceneObject& o) {
    Mat4 local = glm::mat4_cast(o.localRotation());
    // glm matrices are stored by column, so index 3 is the translation; a point is rotated first
    // and then moved.
    local[3] = Vec4(o.localPosition(), 1.0f);
    return o.parent() ? FreshMatrix(*o.parent()) * local : local;
}

// One change to the scene, with the label that a failure prints. The change gets the scene as an
// argument and captures nothing, so a step holds no pointer from the set-up.
struct Step {
    std::string what;
    std::function<void(Scene&)> apply;
};

// The steps find their objects by name each time, which still works after an object has moved to
// another parent. Each test gives its objects different names, so a lookup has one match.
SceneObject* Get(Scene& s, const char* name) { return s.FindByName(name); }

// Runs one long sequence on a single hierarchy: each step starts from the pose the one before it
// left, so reordering the steps changes what the later ones exercise.
TEST(TransformCacheTest, EveryReadMatchesTheFreshValueAfterEachChange) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("T", [](Scene&) {});
    app.LoadScene("T");
    Scene& s = app.scene();
    // Root > Arm > Hand > Bat, and a second root to move things under.
    SceneObject* root = s.CreateObject("Root");
    SceneObject* arm = s.CreateObject("Arm", root);
    SceneObject* hand = s.CreateObject("Hand", arm);
    // The offset is not zero, so a turn of any ancestor moves the bat as well as turning it. At
    // the parent's origin, a position left stale by such a turn would go unnoticed.
    s.CreateObject("Bat", hand)->SetLocalPosition({0, -1.3f, 0.1f});
    s.CreateObject("Other")->SetPosition({-4, 1, 9});
    arm->SetLocalPosition({0.2f, 1.4f, 0});
    hand->SetLocalPosition({0, -0.3f, 0});

    // The list mixes changes to ancestors, to the object itself and to the parent link, since each
    // of them can make a kept value stale.
    const std::vector<Step> steps = {
        {"move the root",
         [](Scene& s) {
             Get(s, "Root")->SetLocalPosition({3, 0, -2});
         }},
        {"turn the root",
         [](Scene& s) {
             Get(s, "Root")->SetEulerAngles({0, 90, 0});
         }},
        {"turn the arm locally",
         [](Scene& s) {
             Get(s, "Arm")->SetLocalEulerAngles({-150, 0, 20});
         }},
        {"set the hand's local rotation",
         [](Scene& s) {
             Get(s, "Hand")->SetLocalRotation(EulerToQuat({30, 10, 0}));
         }},
        {"place the hand in the world",
         [](Scene& s) {
             // A world position has to be turned into a local one through the parent's current
             // pose. The root and the arm have both turned by now, so a stale parent would give a
             // wrong local value.
             Get(s, "Hand")->SetPosition({1, 2, 3});
         }},
        {"turn the bat in the world",
         [](Scene& s) {
             Get(s, "Bat")->SetRotation(EulerToQuat({0, 0, 45}));
         }},
        {"move the root again",
         [](Scene& s) {
             Get(s, "Root")->Translate({0.5f, 0, 0.25f});
         }},
        {"hand to the other root, keeping its pose",
         [](Scene& s) { Get(s, "Hand")->SetParent(Get(s, "Other")); }},
        {"move the other root",
         [](Scene& s) {
             // The hand hangs under this root now, so the move has to reach the hand and the bat
             // along the new link.
             Get(s, "Other")->SetPosition({7, 0, 1});
         }},
        {"hand back under the arm as it is",
         [](Scene& s) { Get(s, "Hand")->SetParent(Get(s, "Arm"), false); }},
        {"aim the arm",
         [](Scene& s) {
             Get(s, "Arm")->LookAt({0, 0, 40});
         }},
        {"turn the root once more",
         [](Scene& s) {
             Get(s, "Root")->SetLocalEulerAngles({10, 200, -5});
         }},
        {"a new child under a turned parent", [](Scene& s) { s.CreateObject("Glove", Get(s, "Bat")); }},
        {"bat to the top, keeping its pose", [](Scene& s) { Get(s, "Bat")->SetParent(nullptr); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply(s);
        // Reading twice checks the value computed on the first read and the one kept after it.
        for (int read = 0; read < 2; ++read)
            for (auto& owned : s.objects()) {
                // Reading through a const reference keeps the checks to the const getters, so any
                // caching has to happen behind them.
                const SceneObject& o = *owned;
                SCOPED_TRACE(o.name());
                // Exact equality, with no tolerance: the kept value has to come from the same
                // float operations in the same order as the fresh one.
                EXPECT_EQ(o.position(), FreshPosition(o));
                EXPECT_EQ(o.rotation(), FreshRotation(o));
                EXPECT_EQ(o.localToWorld(), FreshMatrix(o));
            }
    }
}

TEST(TransformCacheTest, AnUnchangedStampMeansAnUnchangedPose) {
    // Physics skips reading an object whose stamp is the one it saw last. Objects are read here on
    // alternate steps only, so a change can reach an object whose parent was read since and whose
    // own values are still stale.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("T", [](Scene&) {});
    app.LoadScene("T");
    Scene& s = app.scene();
    SceneObject* root = s.CreateObject("Root");
    SceneObject* arm = s.CreateObject("Arm", root);
    SceneObject* hand = s.CreateObject("Hand", arm);
    s.CreateObject("Bat", hand)->SetLocalPosition({0, -1.3f, 0.1f});
    s.CreateObject("Other");
    // The steps that move nothing, or only read, leave objects as they were between two looks;
    // without such spells no stamp could repeat.
    const std::vector<Step> steps = {
        {"move the root", [](Scene& s) { Get(s, "Root")->SetLocalPosition({3, 0, -2}); }},
        {"move nothing", [](Scene&) {}},
        {"turn the arm", [](Scene& s) { Get(s, "Arm")->SetLocalEulerAngles({-150, 0, 20}); }},
        {"read the hand only", [](Scene& s) { (void)Get(s, "Hand")->position(); }},
        {"turn the root", [](Scene& s) { Get(s, "Root")->SetEulerAngles({0, 90, 0}); }},
        {"move nothing", [](Scene&) {}},
        {"place the hand in the world", [](Scene& s) { Get(s, "Hand")->SetPosition({1, 2, 3}); }},
        {"move the root again", [](Scene& s) { Get(s, "Root")->Translate({0.5f, 0, 0.25f}); }},
        {"bat to the other root", [](Scene& s) { Get(s, "Bat")->SetParent(Get(s, "Other"), false); }},
        {"move the other root", [](Scene& s) { Get(s, "Other")->SetPosition({7, 0, 1}); }},
        {"move nothing", [](Scene&) {}},
        {"turn the arm again", [](Scene& s) { Get(s, "Arm")->SetLocalEulerAngles({10, 20, 30}); }},
        {"move nothing", [](Scene&) {}},
    };
    // The pose and stamp from an object's latest read. Until that first read `known` is false, so
    // the starting stamp of 0 is not taken for a real one.
    struct Seen {
        bool known = false;
        unsigned stamp = 0;
        Vec3 position;
        Quat rotation;
    };
    // Sized once, after the objects are made. No step creates or destroys an object, so the
    // indices stay in range throughout.
    std::vector<Seen> seen(s.objects().size());
    int unchanged = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        steps[i].apply(s);
        for (size_t k = 0; k < s.objects().size(); ++k) {
            // Entry 0 is read on steps 0, 2, 4 and so on, entry 1 on steps 1, 3, 5. Two steps
            // therefore lie between two reads of the same entry.
            if ((k + i) % 2 != 0) continue;
            const SceneObject& o = *s.objects()[k];
            SCOPED_TRACE(o.name());
            Vec3 p = o.position();
            Quat q = o.rotation();
            // Taken after both reads, so the stored stamp goes with the values just returned, even
            // if reading them affects it.
            unsigned stamp = o.transformStamp();
            // Only one direction is checked: an equal stamp must mean an equal pose. A new stamp
            // on an unmoved object passes, as it would cost a reader no more than a needless read.
            if (seen[k].known && seen[k].stamp == stamp) {
                ++unchanged;
                EXPECT_EQ(p, seen[k].position);
                EXPECT_EQ(q, seen[k].rotation);
            }
            // Stored after each read, changed or not, so the next comparison is with the latest
            // look and not the first.
            seen[k] = {true, stamp, p, q};
        }
    }
    // Some reads found the stamp unchanged, or the checks above checked nothing.
    EXPECT_GT(unchanged, 0);
}

// The order of the reads is the point: all three values are read once to fill them, the root
// turns, and then position is read before the other two.
TEST(TransformCacheTest, ReadingOnlyThePositionStillLeavesRotationAndMatrixCurrent) {
    // Each cached value goes stale on its own; a read of one must not mark the others fresh.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    app.RegisterScene("T", [](Scene&) {});
    app.LoadScene("T");
    SceneObject* root = app.scene().CreateObject("Root");
    SceneObject* child = app.scene().CreateObject("Child", root);
    child->SetLocalPosition({0, 0, 2});
    (void)child->rotation();
    (void)child->localToWorld();
    // Changes nothing in the child's own local values; its world values go stale only through the
    // parent.
    root->SetEulerAngles({0, 90, 0});
    // A quarter turn about y carries +z onto +x, so the offset (0, 0, 2) lands at (2, 0, 0). The
    // expected value is worked by hand, hence a tolerance here and exact equality for the fresh
    // values below.
    EXPECT_NEAR(glm::distance(child->position(), Vec3(2, 0, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(child->rotation(), FreshRotation(*child));
    EXPECT_EQ(child->localToWorld(), FreshMatrix(*child));
    // The child has no turn of its own, so its forward, +z before the turn, follows the root to
    // +x.
    EXPECT_NEAR(glm::distance(child->forward(), Vec3(1, 0, 0)), 0.0f, 1e-5f);
}

}  // namespace
