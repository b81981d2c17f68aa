#pragma once
// Carried by some scenes; it has no behaviour of its own.
#include "platform/scene.h"

class ChangeBatterPlayer : public engine::Behaviour {};
