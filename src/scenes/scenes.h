#pragma once
// Every scene of the game, registered in build order: "Menu" is build position 0.
#include "platform/scene.h"

namespace scenes {

void RegisterGameScenes(engine::SceneManager& scenes);

void BuildMenuScene(engine::Scene& scene);
void BuildGameScene(engine::Scene& scene);

}  // namespace scenes
