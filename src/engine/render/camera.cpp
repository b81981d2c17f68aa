#include <glm/gtc/matrix_transform.hpp>

#include "platform/render.h"

namespace engine {

Mat4 Camera::viewMatrix() const {
    if (hasView_) return view_;
    // The object's axes are right +X, up +Y, forward +Z; view space wants the camera looking
    // down -Z with +X still to the right, so the inverse transform gets its z flipped. A look-at
    // matrix would keep the winding but show the world mirrored left to right.
    Mat4 flipZ = glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
    return flipZ * glm::inverse(object().localToWorld());
}

Mat4 Camera::projectionMatrix(float aspect) const {
    if (hasProjection_) return projection_;
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

float Camera::aspect() const {
    if (targetTexture.empty() || targetWidth <= 0 || targetHeight <= 0) return 16.0f / 9.0f;
    return static_cast<float>(targetWidth) / static_cast<float>(targetHeight);
}

}  // namespace engine
