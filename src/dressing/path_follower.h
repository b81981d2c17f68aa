#pragma once
// Walks its object through waypoints in order, then stays at the last one.
#include <vector>

#include "platform/scene.h"

class PathFollower : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void Update() override;

    float speed = 5.0f;
    std::vector<engine::SceneObject*> wayPoints;

private:
    int t = 0;
};
