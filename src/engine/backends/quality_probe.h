#pragma once
#include <memory>
#include <string>
#include <vector>

// Picks the graphics quality on a first run from how fast a match scene draws. A second at the
// lowest quality level is measured first; when its frames come within the budget, the next level
// is measured the same way, and so on up to the top level tried. A level that misses the budget
// gives way to the one below, which did hold. When the lowest quality misses, the probe goes on
// down through the levels below 0, the lowest quality with the scene drawn smaller still, until
// one holds or the bottom level is reached. Settling frames after each change (shaders, shadow
// maps) are not counted.
namespace engine {

class Prefs;
class RenderState;

struct QualityProbeDef {
    double settleMs = 500.0;
    double measureMs = 1000.0;
    // A mean frame interval up to this holds 60 frames a second (with a little slack for timers).
    double budgetMs = 17.5;
    int topLevel = 1;
    // -1 or -2 lets the probe draw the scene smaller than the lowest quality does.
    int bottomLevel = 0;
};

// Probe levels: 0 to 2 are the quality levels; -1 and -2 the lowest quality with the scene at
// half and at a third of the screen's resolution.
constexpr int kLowestProbeLevel = -2;
// The scene's scale cap of a probe level, 1 from level 0 up.
float SceneScaleOfLevel(int level);
// Puts a probe level's quality and scene scale on the render state.
void ApplyProbeLevel(RenderState& render, int level);
// A probe level below 0 is kept as the scene's scale, in percent of the screen's resolution.
constexpr const char* kSceneScaleKey = "SceneScale";
// The stored scene scale cap: 1 when none is stored or the value is none of the levels'.
float StoredSceneScale(const Prefs& prefs);

class QualityProbe {
public:
    explicit QualityProbe(QualityProbeDef def = {}) : def_(def) {}
    // One drawn frame of a match scene, at `nowMs` on a wall clock.
    void Frame(double nowMs);
    // The frames since the last call do not count (the page was hidden, the scene changed).
    void Restart();
    int level() const { return level_; }
    bool done() const { return done_; }
    // The mean frame interval of the last finished measurement, 0 before one.
    double lastMeanMs() const { return lastMeanMs_; }

private:
    QualityProbeDef def_;
    int level_ = 0;
    bool done_ = false;
    double stageStart_ = -1.0;
    double measureStart_ = -1.0;
    int frames_ = 0;
    double lastMeanMs_ = 0.0;
};

class Engine;

// The first run's probe as the game runs it, in the browser and the window alike: while no
// "Quality" is stored, the frames of the scenes named in `probedScenes` are measured (any other
// scene restarts the measurement), each level is applied as it is tried, and the pick is stored
// as a choice in the settings would be, with a line in the log. A choice made in the settings
// meanwhile ends it.
class FirstRunQuality {
public:
    FirstRunQuality(Engine& engine, QualityProbeDef def, std::vector<std::string> probedScenes);
    // One drawn frame, at `nowMs` on a wall clock.
    void Frame(double nowMs);
    // The frames since the last call do not count (the page was hidden).
    void Restart() {
        if (probe_) probe_->Restart();
    }
    bool active() const { return probe_ != nullptr; }

private:
    Engine& engine_;
    std::unique_ptr<QualityProbe> probe_;
    std::vector<std::string> scenes_;
};

}  // namespace engine
