#pragma once
// What makes the stadium live around a match: none of it touches the ball or a zone.
#include "platform/scene.h"
#include "scenes/figures.h"

namespace scenes {

struct MatchGround;

// The fielders' kits, the crowd's flicker, a scrolling advertising board, walkers and a
// groundsman, a blimp and the delivery's guide lines.
void DressMatchGround(engine::Scene& scene, const MatchGround& ground);

}  // namespace scenes
