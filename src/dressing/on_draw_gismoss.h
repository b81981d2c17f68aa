#pragma once
// Guide lines from the first listed object to the second and on to the third, shown only by a
// window started with debug lines.
#include <vector>

#include "platform/render.h"

class OnDrawGismoss : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    void LateUpdate() override;

    std::vector<engine::SceneObject*> transforms;
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};
};
