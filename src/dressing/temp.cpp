/*
 * Restores only y on each update; x and z stay free.
 */
#include "dressing/temp.h"

using namespace engine;

void temp::Start() { zemin = object().position().y; }

void temp::Update() {
    Vec3 p = object().position();
    p.y = zemin;
    object().SetPosition(p);
}
