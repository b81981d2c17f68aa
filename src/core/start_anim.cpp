/*
 * Expects hitter to be set before the first contact, whatever enters.
 */
#include "core/start_anim.h"

using namespace engine;

void StartAnim::OnTriggerEnter(SceneObject& /*other*/) { hitter->SetTrigger("isHitting"); }
