/*
 * Drops a camera from the list by pointer, keeping the others' order.
 */
#include <algorithm>

#include "platform/render.h"

namespace engine {

void RenderState::RemoveCamera(Camera* c) {
    cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
}

}  // namespace engine
