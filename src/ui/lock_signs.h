#pragma once
// A padlock on every challenge tile that is not open yet, gone as soon as the tile opens.
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class LockSigns : public engine::Behaviour {
public:
    void Update() override;

    struct Tile {
        const engine::Button* button = nullptr;
        engine::SceneObject* lock = nullptr;
    };
    std::vector<Tile> tiles;
};
