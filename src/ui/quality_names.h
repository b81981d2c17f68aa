#pragma once
// The settings' quality stepper names the scale the scene is drawn at when it is held below the
// screen's resolution (a dense screen, a slow machine: the first run's probe picks it), as
// "LOW 50%"; otherwise the levels' plain names.
#include <string>
#include <vector>

#include "platform/scene.h"
#include "platform/ui.h"

class QualityNames : public engine::Behaviour {
public:
    void Update() override;
    // The stepper's options under a scene scale cap (1: none).
    static std::vector<std::string> Names(float sceneScaleCap);

    engine::Dropdown* stepper = nullptr;

private:
    float shown_ = 1.0f;
};
