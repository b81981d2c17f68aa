#pragma once
// The running application as the game sees it: it can ask to quit, where quitting is possible
// (a web page cannot close itself).
namespace engine {

class Application {
public:
    // The frame loop stops before its next frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    bool canQuit() const { return canQuit_; }
    void SetCanQuit(bool can) { canQuit_ = can; }

private:
    bool quitRequested_ = false;
    bool canQuit_ = true;
};

}  // namespace engine
