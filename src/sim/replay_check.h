#pragma once
// `sim quick --replay-check`: after every delivery the replay plays it through, and each frame of it
// must pose the ball exactly where the recording says, which must be exactly where the match drew it.
#include <string>
#include <vector>

#include "platform/maths.h"

class ReplayRecorder;
class ReplayPlayer;

namespace engine {
class HeadlessApp;
}

class ReplayCheck {
public:
    // Null when the scene holds no replay.
    static ReplayCheck* Attach(engine::HeadlessApp& app);
    ReplayCheck(engine::HeadlessApp& app, ReplayRecorder& recorder, ReplayPlayer& player);
    // After every frame of the match.
    void AfterFrame();

    int replayed = 0;
    int differences = 0;
    // The first difference, said in words.
    std::string fault;

private:
    struct LivePoint {
        double time;
        engine::Vec3 ball;
    };
    void ReplayLastDelivery();
    void Differ(const std::string& what);

    engine::HeadlessApp& app_;
    ReplayRecorder& recorder_;
    ReplayPlayer& player_;
    std::vector<LivePoint> live_;
    // A delivery is being played.
    bool open_ = false;
};
