#pragma once
// The bat's blade onto the ball: around the contact of a stroke that meets the ball, the bat
// turns in the hands so its blade goes through the point where the hit ball leaves, sweeping
// forward into it, and hands back to the swing's own pose on either side.
#include "platform/scene.h"

class Batter;

namespace scenes {

class BladeGuide : public engine::Behaviour {
public:
    static constexpr bool kDrawnOnly = true;
    Batter* batter = nullptr;
    // Seconds of swing (at speed 1) before the contact from which the blade comes down on the
    // ball's line, after a blend from the swing's own back-lift; and after it, the same for the
    // hand back to the swing's follow-through.
    float leadSeconds = 0.1f;
    float followSeconds = 0.05f;
    float blendSeconds = 0.1f;
    // How fast the blade turns forward through the ball, radians per second of swing: from
    // behind the batter's head at the back-lift's top, down through the ball, on toward the bowler.
    float sweepRate = 18.0f;

    void Start() override;
    void LateUpdate() override;

private:
    void Release();

    engine::SceneObject* bat_ = nullptr;
    engine::Vec3 restPosition_{0.0f};
    engine::Quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool turned_ = false;
};

}  // namespace scenes
