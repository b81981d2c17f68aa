#include "camera/mirror_camera.h"

using namespace engine;

void MirrorCamera::SetMirror(int infoMirror) {
    isMirror = infoMirror != 1;
    if (!myCam) return;
    // From the automatic matrices every time, so repeated calls never pile up.
    myCam->ResetViewMatrix();
    myCam->ResetProjectionMatrix();
    // The plain picture keeps following the picture's shape.
    if (infoMirror == 1) return;
    Mat4 scale(1.0f);
    scale[0][0] = static_cast<float>(infoMirror);
    // On the right: view-space x is scaled before projecting.
    myCam->SetProjectionMatrix(myCam->projectionMatrix(myCam->aspect()) * scale);
}

void MirrorCamera::OnPreRender(Camera& camera) {
    if (isMirror && &camera == myCam) render().SetInvertCulling(true);
}

void MirrorCamera::OnPostRender(Camera& camera) {
    if (isMirror && &camera == myCam) render().SetInvertCulling(false);
}
