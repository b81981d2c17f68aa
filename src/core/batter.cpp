#include "core/batter.h"

using namespace engine;

void Batter::Start() { _anim = object().GetComponent<Animator>(); }

void Batter::Hit() { _anim->SetTrigger("Hit"); }

void Batter::StopAnim() { _anim->SetTrigger("Init"); }
