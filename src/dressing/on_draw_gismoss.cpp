/*
 * Draws nothing until three objects are listed, and ignores those after the third.
 */
#include "dressing/on_draw_gismoss.h"

using namespace engine;

void OnDrawGismoss::LateUpdate() {
    if (transforms.size() < 3) return;
    render().DrawLine(transforms[0]->position(), transforms[1]->position(), color);
    render().DrawLine(transforms[1]->position(), transforms[2]->position(), color);
}
