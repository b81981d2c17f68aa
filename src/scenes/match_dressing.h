#pragma once
// What makes the stadium live around a match: none of it touches the ball or a zone.
#include <cstdint>

#include "platform/scene.h"
#include "scenes/figures.h"

namespace scenes {

struct MatchGround;

// The bowl: outfield and its mown stripes, the pitch and creases, the rope, the stands, the
// sight screen and the far stumps.
void BuildStadium(engine::Scene& scene);

// A match's hour, from the run's seed and how many matches it has built.
enum class TimeOfDay { Afternoon, Dusk };
TimeOfDay PickTimeOfDay(std::uint64_t seed);
// The sun of that hour and the floodlight towers, lit at dusk.
void BuildMatchLight(engine::Scene& scene, TimeOfDay time);

// Behind the title screen: the stadium and its crowd on an afternoon, the batter at the crease,
// the keeper behind him and the bowler at his mark, seen from square leg by a camera
// that drifts slowly around the ground.
void BuildTitleBackdrop(engine::Scene& scene, engine::SceneObject& camera);

// The fielders' kits, the crowd's flicker, a scrolling advertising board, walkers and a
// groundsman, a blimp and the delivery's guide lines.
void DressMatchGround(engine::Scene& scene, const MatchGround& ground);

}  // namespace scenes
