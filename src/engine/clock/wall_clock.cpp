/*
 * Keeps local time as a count of 100 ns ticks from 0001-01-01, with no time zone attached. Until
 * Set is called, NowTicks follows the system clock and Advance has no effect; afterwards time
 * moves only by the seconds given to Advance. System readings and parsed text both go through
 * FromCivil, so their ticks can be compared directly.
 */
#include <chrono>
#include <cmath>
#include <ctime>
#include <regex>

#include "platform/clock.h"

namespace engine {

namespace {

// Days from 0001-01-01 to the given date of the proleptic Gregorian calendar.
std::int64_t DaysFromYearOne(int year, int month, int day) {
    static const int kBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // Counts the full years already past. For 2024-03-01: 2023 * 365 + 505 - 20 + 5 + 59 + 0 =
    // 738944, and the leap day makes it 738945.
    const std::int64_t y = year - 1;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400 + kBefore[month - 1] + (day - 1);
    if (leap && month > 2) ++days;
    return days;
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

// Checks no ranges, and the month indexes a table, so callers must pass 1 to 12.
std::int64_t WallClock::FromCivil(int year, int month, int day, int hour, int minute, int second) {
    std::int64_t seconds = DaysFromYearOne(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
    return seconds * kTicksPerSecond;
}

std::int64_t WallClock::SystemNowTicks() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t secs = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&secs, &local);
    // Measured from the same secs that gave the calendar fields, so the sum stays right however
    // to_time_t rounds.
    auto sub = duration_cast<nanoseconds>(now - system_clock::from_time_t(secs)).count() / 100;
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec) +
           sub;
}

std::int64_t WallClock::NowTicks() const {
    if (!set_) return SystemNowTicks();
    // Seconds are summed unrounded and rounded once here, so short frames do not pile up rounding
    // errors.
    return *set_ + static_cast<std::int64_t>(std::llround(sinceSet_ * kTicksPerSecond));
}

void WallClock::Set(std::int64_t ticks) {
    set_ = ticks;
    sinceSet_ = 0.0;
}

void WallClock::Advance(double realSeconds) {
    if (set_) sinceSet_ += realSeconds;
}

std::optional<std::int64_t> WallClock::ParseLocalTime(const std::string& text) {
    static const std::regex kPattern(R"((\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2}))?)");
    std::smatch m;
    if (!std::regex_match(text, m, kPattern)) return std::nullopt;
    int year = std::stoi(m[1]), month = std::stoi(m[2]), day = std::stoi(m[3]);
    int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = m[6].matched ? std::stoi(m[6]) : 0;
    // The month is tested before DaysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    return FromCivil(year, month, day, hour, minute, second);
}

}  // namespace engine
