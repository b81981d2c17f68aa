/*
 * Each frame matches a tile's lock to its button: shown exactly while the button is not
 * interactable.
 */
#include "ui/lock_signs.h"

void LockSigns::Update() {
    for (const Tile& tile : tiles) {
        if (!tile.button || !tile.lock) continue;
        const bool locked = !tile.button->interactable();
        if (tile.lock->activeSelf() != locked) tile.lock->SetActive(locked);
    }
}
