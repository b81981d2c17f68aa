#pragma once
// Numbers a level tile from its own name: a tile named kTilePrefix + "7)" shows 8 and is renamed
// "7", its zero-based index.
#include "platform/scene.h"
#include "platform/ui.h"

class SetGameLevel : public engine::Behaviour {
public:
    // Every tile's name starts with this, then its index and ")".
    static constexpr const char* kTilePrefix = "Level (";

    void Start() override;

private:
    engine::Text* levelCount = nullptr;
};
