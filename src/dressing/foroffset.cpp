/*
 * Recomputes the offset from total time rather than accumulating it: 10 s gives 0.75.
 */
#include "dressing/foroffset.h"

#include "platform/time.h"

using namespace engine;

void Foroffset::Start() { rend = object().GetComponent<MeshRenderer>(); }

void Foroffset::Update() {
    if (rend) rend->material().mainTextureOffset = Vec2(time().time() * scrollSpeed, 0.0f);
}
