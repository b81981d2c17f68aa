#pragma once
// Frame time and elapsed time, both scaled by the global time scale.
#include <cmath>

namespace engine {

class Time {
public:
    // Scaled seconds of the current frame (0 while the time scale is 0).
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
    // Scaled seconds since the application started; scene loads do not reset it.
    float time() const { return static_cast<float>(time_); }
    double timeAsDouble() const { return time_; }
    // Real seconds since the application started.
    float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
    float timeScale() const { return timeScale_; }
    // A scale that is not a finite number is refused and the scale stays as it was: NaN time
    // would freeze physics for good. A negative scale stops time.
    void SetTimeScale(float scale) {
        if (!std::isfinite(scale)) return;
        timeScale_ = scale < 0.0f ? 0.0f : scale;
    }
    // Scaled time physics has reached: during a physics step (its hooks and the contacts and
    // volumes it reports) the end of that step, otherwise the end of the last one. Never ahead of
    // time(); the zone history of a delivery is kept in it.
    double fixedTime() const { return fixedTime_; }
    // Length of one physics step, in scaled seconds.
    float fixedDeltaTime() const { return kFixedStep; }
    long frameCount() const { return frameCount_; }
    // Whether this frame was longer than the maximum and cut to it.
    bool frameClamped() const { return frameClamped_; }

    static constexpr float kFixedStep = 0.02f;
    // The most scaled time one frame may take. A longer frame (a hitch, a stop in a debugger) is
    // played as this long, so the game slows down rather than the ball jumping ahead.
    double maximumDeltaTime() const { return maxDeltaTime_; }
    void SetMaximumDeltaTime(double seconds) { maxDeltaTime_ = seconds > 0.0 ? seconds : kFixedStep; }

private:
    friend class Engine;
    // Advanced by the engine once per frame.
    void BeginFrame(double realDelta) {
        unscaledDeltaTime_ = realDelta;
        double scaled = realDelta * timeScale_;
        frameClamped_ = scaled > maxDeltaTime_;
        deltaTime_ = frameClamped_ ? maxDeltaTime_ : scaled;
        time_ += deltaTime_;
        realTime_ += realDelta;
        ++frameCount_;
    }

    double fixedTime_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double time_ = 0.0;
    double realTime_ = 0.0;
    float timeScale_ = 1.0f;
    long frameCount_ = 0;
    double maxDeltaTime_ = 1.0 / 3.0;
    bool frameClamped_ = false;
};

}  // namespace engine
