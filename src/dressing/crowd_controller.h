#pragma once
// Two frames of a crowd shown in turn every half second, so the stands seem to move.
#include "platform/scene.h"

class CrowdController : public engine::Behaviour {
public:
    CrowdController();
    void Start() override;
    void Changer();

    engine::SceneObject* obj1 = nullptr;
    engine::SceneObject* obj2 = nullptr;

private:
    bool flag = false;
};
