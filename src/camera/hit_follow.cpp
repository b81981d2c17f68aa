#include "camera/hit_follow.h"

#include "camera/camera_controller.h"
#include "camera/camera_follow.h"
#include "core/ball.h"

using namespace engine;

void HitFollow::Update() {
    if (!ball || !controller || !follow) return;
    if (ball->isHit && !chasing) {
        chasing = true;
        // Without a followed object the controller leaves the position alone (it still watches
        // the ball), or it would snap the camera back to its offset every frame.
        controller->target = nullptr;
        follow->target = &ball->object();
        follow->SetEnabled(true);
    } else if (!ball->isHit && chasing) {
        // The delivery reset put the controller's offsets and flags back, not what it follows.
        chasing = false;
        controller->target = &ball->object();
        follow->SetEnabled(false);
    }
}
