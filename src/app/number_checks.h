#pragma once
// Checks for command-line options, made before anything is read or written, with one short line
// for each way a value can be wrong: not a number at all, not a whole number, not finite, outside
// the allowed range; a folder or a file that cannot be used.
#include <CLI/CLI.hpp>
#include <string>

// A whole number from `min` to `max`; the value is rewritten in plain digits ("1e3" -> "1000").
CLI::Validator WholeNumberIn(long long min, long long max);
// The exit code of a run that could not store everything it changed (a full disk, say): its
// output stands, but what it says is stored is not.
constexpr int kExitNotSaved = 3;
// kExitNotSaved, with one line on stderr, when `saved` is false; 0 otherwise.
int SavedExitCode(bool saved);

// A finite number from `min` to `max` ("nan" and "inf" are refused).
CLI::Validator FiniteNumberIn(double min, double max);
// The same for an option held in a float: the bounds are compared as the float the value becomes,
// so a bound written as 0.1 admits 0.1.
CLI::Validator FiniteNumberIn(float min, float max);
// A size "WxH" of plain digits, each from `min` to `max`; the parsed size in `width`, `height`.
bool ParseSize(const std::string& text, int min, int max, int& width, int& height);
// A data directory that exists as a writable folder or can be made: not empty, not a file, not
// a name the system refuses.
const CLI::Validator& DataDirCheck();
// An output file that can be written: its folder exists and is writable, and the name is no folder.
const CLI::Validator& OutputFileCheck();

// The frame rate of a headless run or a screenshot; physics keeps its fixed step at any of them.
constexpr double kMinFrameRate = 15.0;
constexpr double kMaxFrameRate = 240.0;
constexpr const char* kFrameRateHelp = "frames a second, 15 to 240 (default 60); physics keeps its fixed step";
