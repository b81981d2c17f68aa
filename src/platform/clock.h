#pragma once
// The local wall clock, in ticks: 100 nanoseconds since midnight at the start of 1 January of
// year 1, as the local clock reads. Game code reads it only here, so tests and the simulator can
// set the time.
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class WallClock {
public:
    static constexpr std::int64_t kTicksPerSecond = 10'000'000;
    static constexpr std::int64_t kTicksPerMinute = 60 * kTicksPerSecond;

    // The real local time, or the set time moved on by the real time of the frames run since.
    std::int64_t NowTicks() const;
    // From now on the clock reads `ticks` and moves on with the frames.
    void Set(std::int64_t ticks);
    bool isSet() const { return set_.has_value(); }
    // Engine: once per frame, with the frame's real (unscaled) length.
    void Advance(double realSeconds);

    // The system's local time now.
    static std::int64_t SystemNowTicks();
    // A local date and time written "YYYY-MM-DDTHH:MM[:SS]" (a space may stand for the T); no
    // zone, since it is the local clock's reading. Nothing for anything else.
    static std::optional<std::int64_t> ParseLocalTime(const std::string& text);
    static std::int64_t FromCivil(int year, int month, int day, int hour, int minute, int second);

private:
    std::optional<std::int64_t> set_;
    double sinceSet_ = 0.0;
};

}  // namespace engine
