/*
 * Walks the buttons in neighbouring pairs, the first of each pair deciding for the second.
 */
#include "ui/level_opener.h"

#include "platform/log.h"
#include "platform/ui.h"

using namespace engine;

void LevelOpener::Starts() {
    // Adding to i, not subtracting from size(), keeps an empty list from wrapping the unsigned
    // bound.
    for (std::size_t i = 0; i + 1 < buttons.size(); ++i) {
        SceneObject* button = buttons[i];
        if (!button) continue;
        if (SceneObject* caption = button->Child(0)) log().Info("level " + caption->name());
        SceneObject* marker = button->Child(1);
        if (!marker || !marker->activeInHierarchy() || !buttons[i + 1]) continue;
        if (Button* next = buttons[i + 1]->GetComponent<Button>()) next->SetInteractable(true);
    }
}
