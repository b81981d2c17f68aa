#include "camera/mirror_camera.h"

using namespace engine;

void MirrorCamera::SetMirror(int infoMirror) {
    isMirror = infoMirror != 1;
    projectionScale = Mat4(1.0f);
    projectionScale[0][0] = static_cast<float>(infoMirror);
}

Mat4 MirrorCamera::projectionMatrix(float aspect) const {
    // Scale on the right: view-space x is flipped before projecting.
    return myCam ? myCam->projectionMatrix(aspect) * projectionScale : projectionScale;
}

Mat4 MirrorCamera::viewMatrix() const { return myCam ? myCam->viewMatrix() : Mat4(1.0f); }

void MirrorCamera::OnPreRender(Camera& camera) {
    if (isMirror && &camera == myCam) render().SetInvertCulling(true);
}

void MirrorCamera::OnPostRender(Camera& camera) {
    if (isMirror && &camera == myCam) render().SetInvertCulling(false);
}
