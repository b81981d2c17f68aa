/*
 * Turns its object toward the target on each update, if one is set.
 */
#include "core/pitcher.h"

using namespace engine;

void Pitcher::Update() {
    if (target) object().LookAt(target->position());
}
