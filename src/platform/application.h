#pragma once
// The running application as the game sees it: it can ask to quit.
namespace engine {

class Application {
public:
    // The frame loop stops before its next frame.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

private:
    bool quitRequested_ = false;
};

}  // namespace engine
