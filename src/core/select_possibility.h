#pragma once
// A three-colour choice: moves three markers to one of six preset arrangements, then starts a
// throw on its own animators.
#include <string>

#include "platform/animation.h"
#include "platform/scene.h"

class SelectPossibility : public engine::Behaviour {
public:
    void Start() override;
    // "Green", "Orange" or "Red", from the scene's colour controls.
    void HitStart(const std::string& possible);
    void HitSelector();

    bool start = false;
    engine::SceneObject* stack1 = nullptr;
    engine::SceneObject* stack2 = nullptr;
    engine::SceneObject* stack3 = nullptr;
    engine::SceneObject* pos1_1 = nullptr;
    engine::SceneObject* pos1_2 = nullptr;
    engine::SceneObject* pos1_3 = nullptr;
    engine::SceneObject* pos2_1 = nullptr;
    engine::SceneObject* pos2_2 = nullptr;
    engine::SceneObject* pos2_3 = nullptr;
    engine::SceneObject* pos3_1 = nullptr;
    engine::SceneObject* pos3_2 = nullptr;
    engine::SceneObject* pos3_3 = nullptr;
    engine::SceneObject* pos4_1 = nullptr;
    engine::SceneObject* pos4_2 = nullptr;
    engine::SceneObject* pos4_3 = nullptr;
    engine::SceneObject* pos5_1 = nullptr;
    engine::SceneObject* pos5_2 = nullptr;
    engine::SceneObject* pos5_3 = nullptr;
    engine::SceneObject* pos6_1 = nullptr;
    engine::SceneObject* pos6_2 = nullptr;
    engine::SceneObject* pos6_3 = nullptr;
    engine::Animator* hitter = nullptr;
    engine::Animator* pitcher = nullptr;
    int state = 0;

    static constexpr float kHitterSpeed = 0.83f;
};
