#pragma once

#include <future>

namespace engine {

// How work started ahead of need (font baking, sound synthesis) is launched: on a worker thread
// where there are threads; the browser build has none (starting one would fail), so there the
// work runs when it is first asked for.
#ifdef __EMSCRIPTEN__
constexpr std::launch kBackgroundLaunch = std::launch::deferred;
#else
constexpr std::launch kBackgroundLaunch = std::launch::async;
#endif

}  // namespace engine
