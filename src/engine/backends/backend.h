#pragma once
// What a platform gives the engine. A backend is one folder under backends/ that implements this
// short list; backends/headless/ is the template a new one starts from (see its README).
#include <memory>
#include <string>

namespace engine {

class AdsOutput;
class AudioOutput;
class Camera;
class Input;
class Log;
class RenderState;

struct SurfaceDef {
    std::string title = "Cricket";
    int width = 1280;
    int height = 720;
};

// Draws what one camera sees. The engine calls it once per active camera each frame, between
// that camera's pre-render and post-render hooks, in rising camera depth.
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void RenderCamera(Camera& camera, RenderState& state) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    // The window or drawing surface. False, with `error` set, when there can be none.
    virtual bool CreateSurface(const SurfaceDef& def, std::string& error) = 0;
    // Moves the platform's pending events into `input` (they apply at the next frame). False once
    // the player has asked to quit.
    virtual bool PollEvents(Input& input) = 0;
    // Shows the frame the renderer has just drawn.
    virtual void Present() = 0;
    // Real seconds since the previous call: the length of the frame about to run.
    virtual double FrameTime() = 0;
    // The sound output; with no device, one that plays nothing and keeps the same record.
    virtual std::unique_ptr<AudioOutput> OpenAudio(Log& log) = 0;
    // The ad mediation service.
    virtual std::unique_ptr<AdsOutput> OpenAds(Log& log, float readyDelay) = 0;
    // Where saves and preferences live, ending with a separator.
    virtual std::string StorageRoot() = 0;
    virtual Renderer& renderer() = 0;
    // Something covers the whole game (an interstitial ad drawn over it): the game's time stands
    // still until it is gone, and it takes every press and key.
    virtual bool GameCovered() const { return false; }
};

}  // namespace engine
