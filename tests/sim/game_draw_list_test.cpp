// What a frame of the scene "Game" draws, by kind, read from the render registries alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/render/draw_list.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/match_hud.h"
#include "scenes/match_layout.h"
#include "scenes/scenes.h"
#include "test_support.h"

using namespace engine;

namespace {

std::string Describe(const DrawList& list) {
    std::ostringstream out;
    const std::pair<const char*, MeshKind> kinds[] = {{"boxes", MeshKind::Box},
                                                      {"spheres", MeshKind::Sphere},
                                                      {"cylinders", MeshKind::Cylinder},
                                                      {"capsules", MeshKind::Capsule},
                                                      {"planes", MeshKind::Plane}};
    for (auto& [name, kind] : kinds) out << name << " " << list.CountMeshes(kind) << ", ";
    out << "figures " << list.figures.size() << ", trails " << list.trails.size() << ", texts "
        << list.texts.size() << ", images " << list.images.size() << ", lights " << list.lights.size()
        << ", cameras " << list.cameras.size();
    return out.str();
}

template <class T>
bool Has(const std::vector<const T*>& list, const SceneObject* object) {
    return std::any_of(list.begin(), list.end(),
                       [object](const T* item) { return &item->object() == object; });
}

bool IsBelow(const SceneObject* object, const SceneObject* root) {
    for (; object; object = object->parent())
        if (object == root) return true;
    return false;
}

// The registries hold exactly the scene's components of each kind, found the slow way.
template <class T>
void ExpectRegistryMatchesScene(const std::vector<T*>& registry, const Scene& scene, const char* kind) {
    std::vector<const T*> inScene, registered(registry.begin(), registry.end());
    for (auto& o : scene.objects())
        for (T* c : o->GetComponents<T>()) inScene.push_back(c);
    std::sort(inScene.begin(), inScene.end());
    std::sort(registered.begin(), registered.end());
    EXPECT_EQ(registered, inScene) << kind << " of " << scene.name();
}

void ExpectRegistriesMatchScene(const RenderState& render, const Scene& scene) {
    ExpectRegistryMatchesScene(render.cameras(), scene, "cameras");
    ExpectRegistryMatchesScene(render.lights(), scene, "lights");
    ExpectRegistryMatchesScene(render.meshRenderers(), scene, "meshes");
    ExpectRegistryMatchesScene(render.figures(), scene, "figures");
    ExpectRegistryMatchesScene(render.trails(), scene, "trails");
    ExpectRegistryMatchesScene(render.crowds(), scene, "crowds");
    ExpectRegistryMatchesScene(render.texts(), scene, "texts");
    ExpectRegistryMatchesScene(render.images(), scene, "images");
}

// The stands' spectators: one instanced crowd drawn at a time, thousands strong, every member
// seated on a stand's face, none on the field, and the two frames taking turns.
TEST(GameDrawListTest, CrowdIsOneInstancedItemOfThousandsSeatedOnTheStands) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 3));
    scenes::RegisterGameScenes(*app.context().scenes);
    StaticManager::ResetToDefaults();
    app.LoadScene("Game");
    app.StepSeconds(0.4);
    Scene& scene = app.scene();
    const RenderState& render = app.engine().render();
    ExpectRegistriesMatchScene(render, scene);
    std::vector<const SceneObject*> stands;
    for (const SceneObject* root : scene.Roots())
        if (root->name() == "Stand") stands.push_back(root);
    ASSERT_FALSE(stands.empty());

    DrawList list;
    list.Collect(render);
    ASSERT_EQ(list.crowds.size(), 1u);
    const CrowdRenderer* shown = list.crowds[0];
    ASSERT_EQ(render.crowds().size(), 2u);
    for (const CrowdRenderer* crowd : render.crowds()) {
        SCOPED_TRACE(crowd->object().name());
        // Drawn only: nothing here can stop the ball.
        EXPECT_TRUE(crowd->object().GetComponents<Collider>().empty());
        EXPECT_GT(crowd->members().size(), 2000u);
        size_t inBlocks = 0;
        for (const CrowdRenderer::Block& block : crowd->blocks()) {
            inBlocks += block.count;
            ASSERT_LE(block.first + block.count, crowd->members().size());
            for (size_t i = block.first; i < block.first + block.count; ++i) {
                const CrowdMember& m = crowd->members()[i];
                // The whole figure lies within its block's culling sphere.
                EXPECT_LE(glm::distance(m.position, block.center) + 0.5f, block.radius);
                EXPECT_LE(glm::distance(m.position + Vec3(0, m.height, 0), block.center), block.radius);
            }
        }
        EXPECT_EQ(inBlocks, crowd->members().size());
        int offStand = 0, insideRope = 0;
        for (const CrowdMember& m : crowd->members()) {
            Vec3 flat = m.position - scenes::layout::kGroundCenter;
            flat.y = 0.0f;
            if (glm::length(flat) < scenes::layout::kRopeRadius + 10.0f || m.position.y < 1.0f) ++insideRope;
            // On the face of one of the stands (a 32 x 24 x 20 box), facing the ground.
            const bool seated = std::any_of(stands.begin(), stands.end(), [&](const SceneObject* stand) {
                const Vec3 local = stand->InverseTransformPoint(m.position);
                return std::abs(local.x) <= 16.0f && std::abs(local.y) <= 12.0f && std::abs(local.z - 10.0f) < 0.1f;
            });
            if (!seated) ++offStand;
            EXPECT_GT(m.height, 2.0f);
            EXPECT_LT(glm::dot(Vec3(std::sin(m.yaw), 0, std::cos(m.yaw)), glm::normalize(flat)), -0.9f);
        }
        EXPECT_EQ(insideRope, 0);
        EXPECT_EQ(offStand, 0);
    }
    // Once play starts, the frames take turns every half second.
    app.Tap({960, 1040});
    std::vector<const CrowdRenderer*> seen;
    for (int i = 0; i < 4; ++i) {
        app.StepSeconds(0.5);
        list.Collect(render);
        ASSERT_EQ(list.crowds.size(), 1u);
        if (seen.empty() || seen.back() != list.crowds[0]) seen.push_back(list.crowds[0]);
    }
    EXPECT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::find(seen.begin(), seen.end(), shown) != seen.end());
}

TEST(GameDrawListTest, FrameListsTheStadiumFiguresBallSunCameraAndHud) {
    testing_support::TempDir dir;
    HeadlessApp app(testing_support::QuietConfig(dir.path(), 3));
    scenes::RegisterGameScenes(*app.context().scenes);
    StaticManager::ResetToDefaults();
    StaticManager::selectedTeam = "Bayside Comets";
    app.LoadScene("Game");
    app.Step();
    Scene& scene = app.scene();
    const RenderState& render = app.engine().render();
    ExpectRegistriesMatchScene(render, scene);

    DrawList list;
    list.Collect(render);
    std::cout << "waiting for the tap: " << Describe(list) << "\n";

    // The big screen's camera draws its picture first, then the match camera the window's.
    ASSERT_EQ(list.cameras.size(), 2u);
    EXPECT_EQ(list.cameras[0]->object().name(), "BigScreenCamera");
    EXPECT_EQ(list.cameras[0]->targetTexture, "BigScreen");
    EXPECT_EQ(list.cameras[1]->object().name(), "MatchCamera");
    EXPECT_TRUE(list.cameras[1]->targetTexture.empty());
    // The sun shines down the ground from behind the batter's end.
    ASSERT_EQ(list.lights.size(), 1u);
    EXPECT_LT(list.lights[0]->direction().y, -0.5f);
    EXPECT_GT(list.lights[0]->direction().z, 0.0f);

    // The batter, the bowler and whoever else stands on the ground, each drawn from its own
    // joints, and never as far as the bat or the ball.
    const SceneObject* batter = scene.FindByName("Batter");
    const SceneObject* bowler = scene.FindByName("Bowler");
    const SceneObject* bat = scene.FindByName("Bat");
    const SceneObject* ball = scene.FindWithTag("ball");
    ASSERT_TRUE(batter && bowler && bat && ball);
    ASSERT_GE(list.figures.size(), 2u);
    EXPECT_TRUE(Has(list.figures, batter));
    EXPECT_TRUE(Has(list.figures, bowler));
    for (const SkinnedMeshRenderer* figure : list.figures) {
        SCOPED_TRACE(figure->object().name());
        EXPECT_FALSE(figure->segments.empty());
        for (const BodySegment& s : figure->segments) {
            EXPECT_TRUE(IsBelow(s.from, &figure->object()));
            EXPECT_TRUE(!s.to || IsBelow(s.to, &figure->object()));
            EXPECT_NE(s.to, bat);
            EXPECT_NE(s.to, ball);
            // Every limb ends well away from the bat and the ball it may hold.
            EXPECT_GT(glm::distance(s.End(), bat->position()), 0.5f);
        }
    }

    // The ball (in the run-up its drawn twin, in the running bowler's hand instead), the bat and
    // the three stumps of the striker's wicket are among the meshes.
    const SceneObject* runUpBall = scene.FindPath("Bowler/RunUpBall");
    ASSERT_TRUE(runUpBall);
    EXPECT_NE(Has(list.meshes, ball), Has(list.meshes, runUpBall));
    EXPECT_TRUE(Has(list.meshes, bat));
    EXPECT_GE(list.CountMeshes(MeshKind::Cylinder), 3);
    EXPECT_GT(list.CountMeshes(MeshKind::Box), 50);
    // The ball has left no streak yet: it waits in the bowler's hand.
    EXPECT_TRUE(list.trails.empty());

    // The pause panel is built but hidden: its texts are registered, not drawn.
    const SceneObject* pauseMenu = scene.FindPath("Canvas/PauseMenu");
    ASSERT_TRUE(pauseMenu);
    auto underPause = [&](const Text* t) { return IsBelow(&t->object(), pauseMenu); };
    EXPECT_TRUE(std::any_of(render.texts().begin(), render.texts().end(), underPause));
    EXPECT_FALSE(std::any_of(list.texts.begin(), list.texts.end(), underPause));
    EXPECT_FALSE(list.texts.empty());
    EXPECT_FALSE(list.images.empty());

    // A delivery in flight draws the ball's trail; pausing it shows the pause panel's texts.
    app.Tap({960, 1040});
    app.StepSeconds(1.9);
    list.Collect(render);
    std::cout << "ball in flight: " << Describe(list) << "\n";
    ASSERT_EQ(list.trails.size(), 1u);
    EXPECT_EQ(&list.trails[0]->object(), ball);
    ASSERT_TRUE(app.Click(scenes::kPauseButtonPath));
    app.Step();
    list.Collect(render);
    EXPECT_TRUE(std::any_of(list.texts.begin(), list.texts.end(), underPause));

    // Leaving for the menu leaves nothing of the match in the registries. The title's backdrop
    // draws figures and a sun of its own, and no trail.
    app.LoadScene("Menu");
    ExpectRegistriesMatchScene(render, app.scene());
    list.Collect(render);
    EXPECT_FALSE(list.figures.empty());
    EXPECT_TRUE(list.trails.empty());
    EXPECT_EQ(list.lights.size(), 1u);
}

}  // namespace
