#pragma once
// Shows a camera's picture mirrored left-right: the projection scales view-space x by -1, which
// also flips the winding of every triangle, so face culling is inverted while that camera draws.
#include "platform/render.h"

class MirrorCamera : public engine::Behaviour {
public:
    // 1 shows the normal picture, -1 the mirrored one; used directly as the x scale.
    void SetMirror(int infoMirror);
    void OnPreRender(engine::Camera& camera) override;
    void OnPostRender(engine::Camera& camera) override;

    // The projection the camera draws with: the automatic one times the mirror scale.
    engine::Mat4 projectionMatrix(float aspect) const;
    engine::Mat4 viewMatrix() const;

    engine::Camera* myCam = nullptr;
    bool isMirror = false;

private:
    // Kept apart from the automatic matrix, so resetting is dropping it and calls never pile up.
    engine::Mat4 projectionScale{1.0f};
};
