#pragma once
// Dresses every player of the "White" side in one of three kits, chosen once per scene.
#include <string>
#include <vector>

#include "platform/render.h"

class ChangeUniform : public engine::Behaviour {
public:
    void Start() override;

    std::string uniform;
    std::string uniform2;
    std::string uniform3;
    // The kit to wear, 0 to 2; -1 draws one at random. A match scene sets it from the chosen
    // team, so dressing the players takes nothing from the match's random numbers.
    int pick = -1;
    std::vector<engine::SkinnedMeshRenderer*> allPlayers;
};
