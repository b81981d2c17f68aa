#pragma once
// The services the engine hands to every component. No service is reachable any other way.
#include <cstdint>

namespace engine {

class Time;
class PhysicsWorld;
class SceneManager;
class Input;
class Prefs;
class AudioSystem;
class AdsService;
class Random;
class Log;
class UiSystem;
class RenderState;
class Files;
class Runtime;
class AnimationSystem;
class WallClock;
class Application;

struct Context {
    Time* time = nullptr;
    PhysicsWorld* physics = nullptr;
    SceneManager* scenes = nullptr;
    Input* input = nullptr;
    Prefs* prefs = nullptr;
    AudioSystem* audio = nullptr;
    AdsService* ads = nullptr;
    Random* random = nullptr;
    // The seed the run started from, for what only changes the picture yet should follow the
    // seed (a match's time of day) without drawing on the random numbers.
    std::uint64_t seed = 1;
    Log* log = nullptr;
    UiSystem* ui = nullptr;
    RenderState* render = nullptr;
    Files* files = nullptr;
    WallClock* clock = nullptr;
    Application* app = nullptr;
    // Engine-internal: the object and scheduling runtime, the animation system.
    AnimationSystem* animation = nullptr;
    Runtime* runtime = nullptr;
};

}  // namespace engine
