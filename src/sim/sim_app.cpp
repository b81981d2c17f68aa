/*
 * Sets up and closes headless runs: engine settings, scenes with default shared state, and a
 * shutdown that reports whether the saves landed.
 */
#include "sim/sim_app.h"

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "scenes/scenes.h"

engine::EngineConfig SimConfig(const std::string& dataDir, bool echoLog, std::uint64_t seed) {
    engine::EngineConfig config;
    config.dataPath = dataDir;
    config.seed = seed;
    config.echoLog = echoLog;
    config.drawn = false;
    return config;
}

// Unsigned arithmetic wraps, so any seed works; 1 gives 7936.
unsigned ChoiceSeed(unsigned seed) { return seed * 7919u + 17u; }

void PrepareGame(engine::HeadlessApp& app) {
    scenes::RegisterGameScenes(app.engine().runtime());
    StaticManager::ResetToDefaults();
}

bool StoreEverything(engine::HeadlessApp& app) {
    // Shutdown comes first, because the checks below ask what is still unsaved after it.
    app.engine().Shutdown();
    const bool progressStored = !StaticManager::goldenIndexes || !StaticManager::goldenIndexes->HasUnsavedWins();
    return progressStored && !app.engine().prefs().dirty();
}

int ShownNumber(const std::string& text) {
    try {
        // Only the leading number counts: "72/3" gives 72.
        return std::stoi(text);
    } catch (...) {
        return 0;
    }
}
