#pragma once
// The browser backend: the SDL backend over WebGL2 and the page around it. The page owns the
// frame loop (one frame per animation frame), the data directory (kept on IndexedDB by
// web/storage.js), and two reasons to stop the game: a hidden tab and a phone turned upright.
#include <functional>
#include <string>

#include "engine/backends/backend.h"
#include "engine/backends/sdl/sdl_backend.h"

namespace engine {

struct WebBackendDef {
    WindowInputConfig input;
};

class WebBackend : public Backend {
public:
    // Where the saves live; web/storage.js keeps this folder on IndexedDB.
    static constexpr const char* kDataDir = "/data/";

    explicit WebBackend(WebBackendDef def);

    bool CreateSurface(const SurfaceDef& def, std::string& error) override;
    bool PollEvents(Input& input) override;
    void Present() override;
    double FrameTime() override;
    std::unique_ptr<AudioOutput> OpenAudio(Log& log) override;
    std::unique_ptr<AdsOutput> OpenAds(Log& log, float readyDelay) override;
    std::string StorageRoot() override { return kDataDir; }
    Renderer& renderer() override { return sdl_.renderer(); }
    void Attach(Context& context) { sdl_.Attach(context); }

    // Starts reading the saves from IndexedDB; `StorageReady` once they are in the data directory.
    static void MountStorage();
    static bool StorageReady();
    // Writes the data directory to IndexedDB now rather than after the usual short delay.
    static void FlushStorage();
    // Tells the page that it failed to start, with the reason it shows the player.
    static void ReportFailure(const std::string& reason);

    // Whether the page covers the game (the "Turn your phone" card): nothing is drawn then.
    bool Covered() const;
    // Called once each time the player can no longer see the game: the tab hidden, the page
    // left, the phone turned upright.
    void OnUnseen(std::function<void()> handler) { onUnseen_ = std::move(handler); }
    // A frame after the game was unseen starts with no time passed, so nothing moved meanwhile.
    bool TakeSkippedTime();
    // Calls `frame` once per animation frame of the page, from now on; returns at once.
    static void RunFrames(void (*frame)());

    // The player can no longer see the game (called by the page's events).
    void Unseen();

private:

    SdlBackend sdl_;
    std::function<void()> onUnseen_;
    bool wasCovered_ = false;
    bool skipTime_ = false;
};

}  // namespace engine
