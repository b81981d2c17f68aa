#pragma once
// What every headless run of the simulator sets up the same way.
#include <cstdint>
#include <string>

#include "engine/engine.h"

namespace engine {
class HeadlessApp;
}

// The engine settings of a run: where its saves live, its seed and whether the log echoes. Its
// frames are drawn nowhere.
engine::EngineConfig SimConfig(const std::string& dataDir, bool echoLog,
                               std::uint64_t seed = engine::EngineConfig{}.seed);

// The seed of a run's own choices (the bot's, the practice plan's), apart from the engine's.
unsigned ChoiceSeed(unsigned seed);

// The game's scenes registered and the shared game state as a fresh process has it: a process
// may run several of these (tests, benchmarks).
void PrepareGame(engine::HeadlessApp& app);

// Ends the run the way the game exits (the scene torn down, every save waited for) and tells
// whether everything it changed reached the disk: progress and preferences.
bool StoreEverything(engine::HeadlessApp& app);

// A number shown on screen, 0 when the text holds none.
int ShownNumber(const std::string& text);
