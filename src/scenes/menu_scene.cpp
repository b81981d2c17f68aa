// The "Menu" scene: for now a title and the way into a quick match.
#include "core/static_manager.h"
#include "platform/render.h"
#include "scenes/scene_kit.h"
#include "scenes/scenes.h"

using namespace engine;

namespace scenes {

void BuildMenuScene(Scene& scene) {
    SceneObject* cameraObj = scene.CreateObject("MenuCamera");
    cameraObj->AddComponent<Camera>();
    cameraObj->SetPosition({0, 12, -30});
    cameraObj->LookAt({0, 0, 30});
    Box(scene, "Ground", {0, -0.25f, 30}, {460, 0.3f, 460}, {0.22f, 0.52f, 0.2f, 1}, false);

    SceneObject* canvas = UiNode(scene, "Canvas", nullptr, Stretch());
    Panel(scene, "Backdrop", canvas, Anchored({0.5f, 0.5f}, {0, 0}, {1100, 640}), palette::kPanel);
    Label(scene, "Title", canvas, Anchored({0.5f, 0.5f}, {0, -200}, {1000, 160}), "CRICKET", 150, palette::kAccent);
    Label(scene, "Subtitle", canvas, Anchored({0.5f, 0.5f}, {0, -80}, {1000, 60}), "Face the bowler. Time your shot.",
          44, palette::kMuted);
    Button* play = ButtonNode(scene, "QuickMatchButton", canvas, Anchored({0.5f, 0.5f}, {0, 110}, {620, 150}),
                              "QUICK MATCH", palette::kButton, 64);
    play->onClick = [play] {
        if (StaticManager::selectedTeam.empty()) StaticManager::selectedTeam = "Bayside Comets";
        play->object().context().scenes->LoadScene("Game");
    };
}

}  // namespace scenes
