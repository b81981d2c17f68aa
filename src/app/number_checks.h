#pragma once
// Checks for numeric command-line options, with one short line for each way a value can be wrong:
// not a number at all, not a whole number, not finite, or outside the allowed range.
#include <CLI/CLI.hpp>

// A whole number from `min` to `max`; the value is rewritten in plain digits ("1e3" -> "1000").
CLI::Validator WholeNumberIn(long long min, long long max);
// A finite number from `min` to `max` ("nan" and "inf" are refused).
CLI::Validator FiniteNumberIn(double min, double max);

// The frame rate of a headless run or a screenshot; physics keeps its fixed step at any of them.
constexpr double kMinFrameRate = 15.0;
constexpr double kMaxFrameRate = 240.0;
constexpr const char* kFrameRateHelp = "frames a second, 15 to 240 (default 60); physics keeps its fixed step";
