/*
 * Builds the match HUD with a distinct colour on each table row, so tests can follow a colour
 * between rows. LabelText and StartDelivery then work on the objects of that tree, which has to be
 * built first.
 */
#include "hud_fixture.h"

#include "core/static_manager.h"
#include "platform/time.h"

using namespace engine;

namespace hud_fixture {

Color RowColor(int row) {
    // Row 0 gives 1/12 and row 10 gives 11/12, so no row is pure red.
    float f = static_cast<float>(row + 1) / static_cast<float>(kRows + 1);
    return Color{f, 0.5f * f, 1.0f - f, 1.0f};
}

HudFixture BuildHudFixture(Scene& scene) {
    HudFixture hud = scenes::BuildMatchHud(scene, false);
    for (int i = 0; i < kRows; ++i)
        hud.playersInTable[static_cast<size_t>(i)]->GetComponent<Image>()->SetColor(RowColor(i));
    return hud;
}

std::string LabelText(const SceneObject* root, const std::string& path) {
    SceneObject* node = root->Find(path);
    Text* text = node ? node->GetComponent<Text>() : nullptr;
    return text ? text->text() : "<missing>";
}

void StartDelivery(engine::Time& time, const HudFixture& hud) {
    StaticManager::isPaused = kRunning;
    time.SetTimeScale(1.0f);
    hud.hitButtons->SetActive(true);
    hud.scoreUI->SetActive(true);
}

}  // namespace hud_fixture
