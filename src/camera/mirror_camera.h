#pragma once
// Shows a camera's picture mirrored left-right: the projection scales view-space x by -1, which
// also flips the winding of every triangle, so face culling is inverted while that camera draws.
#include "platform/render.h"

class MirrorCamera : public engine::Behaviour {
public:
    // 1 shows the normal picture, -1 the mirrored one; used directly as the x scale of the
    // camera's projection, which is then fixed at the camera's current aspect.
    void SetMirror(int infoMirror);
    void OnPreRender(engine::Camera& camera) override;
    void OnPostRender(engine::Camera& camera) override;

    engine::Camera* myCam = nullptr;
    bool isMirror = false;
};
