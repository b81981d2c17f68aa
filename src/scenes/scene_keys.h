#pragma once
// The desktop keys of the game's scenes: which control each key presses, screen by screen.
#include "engine/backends/window_input.h"

namespace scenes {

// Left/Right (A/D) are the hit buttons; P pauses and continues a delivery; Escape backs out of
// whatever is showing, down to the title screen, where it quits. The development keys (R) work
// only with `dev`: a shipped game never throws the player out of a match at one key.
engine::WindowInputConfig SceneKeys(bool dev = false);

}  // namespace scenes
