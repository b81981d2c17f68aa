/*
 * Builds CLI11 validators that parse an option's text as a double, then test it for being whole or
 * finite and for range. Each lambda captures its own copy of the bounds and range wording; an
 * empty string returned means the value passed, other text is the error shown.
 */
#include "app/number_checks.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// The whole text as one number, or false.
bool ReadNumber(const std::string& text, double& value) {
    // strtod skips leading spaces, and on empty text it stops at the end, so both would pass the
    // check below.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

std::string Shown(double value) {
    std::ostringstream s;
    s << value;
    return s.str();
}

}  // namespace

CLI::Validator WholeNumberIn(long long min, long long max) {
    std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0.0;
            if (!ReadNumber(text, value)) return "\"" + text + "\" is not a number (expected " + range + ")";
            // Infinity equals its own floor, so it needs the separate finite test.
            if (!std::isfinite(value) || value != std::floor(value))
                return text + " is not a whole number (expected " + range + ")";
            if (value < static_cast<double>(min) || value > static_cast<double>(max))
                return text + " is out of range (expected " + range + ")";
            // Cast only after the range check, as a double too large for long long makes it
            // undefined; "2.5e1" becomes "25".
            text = std::to_string(static_cast<long long>(value));
            return {};
        },
        "INT in " + std::to_string(min) + " to " + std::to_string(max));
}

CLI::Validator FiniteNumberIn(double min, double max) {
    std::string range = "a number from " + Shown(min) + " to " + Shown(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0.0;
            if (!ReadNumber(text, value)) return "\"" + text + "\" is not a number (expected " + range + ")";
            // NaN compares false with both bounds and would get through the range check.
            if (!std::isfinite(value)) return text + " is not a finite number (expected " + range + ")";
            if (value < min || value > max) return text + " is out of range (expected " + range + ")";
            return {};
        },
        "NUMBER in " + Shown(min) + " to " + Shown(max));
}
