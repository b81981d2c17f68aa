/*
 * Checks command-line values before a run starts and reports unsaved changes when it ends. The
 * validators share CLI11's convention: an empty string accepts the value, any other text is the
 * error shown to the player. Number checks read the text through one strict reader and then test
 * its range, while the path checks look at the file system without creating or changing anything.
 * WholeNumberIn also rewrites the text, so it has to be attached with transform, not check.
 */
#include "app/number_checks.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <sstream>

namespace {

// The whole text as one number, or false.
bool ReadNumber(const std::string& text, double& value) {
    // strtod skips leading blanks, so they are refused here. It also stops quietly at the first
    // character it cannot use: for "12x" `end` points at the x, not at the end of the text, and
    // the result is false. It does accept "inf" and "nan", which the callers rule out.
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

// A finite number from min to max, compared as the type the option keeps it in: a float option
// holds the float nearest the text, so 0.1 is in a range whose bound is the float 0.1.
template <typename Number>
CLI::Validator FiniteNumberOf(Number min, Number max) {
    std::string range = "a number from " + Shown(min) + " to " + Shown(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0.0;
            if (!ReadNumber(text, value)) return "\"" + text + "\" is not a number (expected " + range + ")";
            if (!std::isfinite(value)) return text + " is not a finite number (expected " + range + ")";
            const double largest = std::numeric_limits<Number>::max();
            // The comparison with the largest value comes before the casts, because converting a
            // double beyond a float's range is undefined. 1e300 is therefore refused for a float
            // option without being converted.
            if (value < -largest || value > largest || static_cast<Number>(value) < min ||
                static_cast<Number>(value) > max)
                return text + " is out of range (expected " + range + ")";
            return {};
        },
        "NUMBER in " + Shown(min) + " to " + Shown(max));
}

}  // namespace

// Called after the result was printed, so unsaved changes alter only the exit code and stderr, not
// the report.
int SavedExitCode(bool saved) {
    if (saved) return 0;
    std::cerr << "cricket: not everything this run changed could be saved (the messages above say why)\n";
    return kExitNotSaved;
}

namespace fs = std::filesystem;

// The float overload compares in float; calls with double bounds go to the overload at the end.
CLI::Validator FiniteNumberIn(float min, float max) { return FiniteNumberOf(min, max); }

// Splits at the first x: "640x480" gives "640" and "480", while "1x2x3" fails because "2x3" is not
// all digits. Signs and blanks fail too. The outputs mean something only on true, since a side may
// be written before it or the other one is refused.
bool ParseSize(const std::string& text, int min, int max, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    auto side = [&](const std::string& digits, int& out) {
        // At most 5 digits: nothing can wrap round on the way to an int.
        if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        out = std::stoi(digits);
        return out >= min && out <= max;
    };
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

namespace {

// What makes `dir` unusable as the data directory, or "" when it can be used (created if need be).
std::string DataDirProblem(const std::string& dir) {
    if (dir.empty()) return "the data directory is empty (name a folder)";
    fs::path path(dir);
    // A trailing slash leaves an empty file name, so "a/b/" is cut to "a/b"; otherwise the parent
    // looked up below would be "a/b" itself.
    if (path.filename().empty()) path = path.parent_path();
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // A missing path can set `ec` too, but it is no error here: the folder may still be made,
    // which the parent check decides.
    if (ec && status.type() != fs::file_type::not_found)
        return "the data directory cannot be used: " + ec.message();
    if (fs::exists(status)) {
        if (!fs::is_directory(status)) return dir + " is a file, not a folder";
        // Adding files to a folder takes both write and search permission, so both are asked for.
        if (::access(path.c_str(), W_OK | X_OK) != 0) return dir + " cannot be written";
        return "";
    }
    fs::path parent = path.parent_path();
    // A bare name such as "saves" has no parent part and belongs to the current directory.
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec))
        return dir + " cannot be made: its parent folder " + parent.string() + " does not exist";
    if (::access(parent.c_str(), W_OK | X_OK) != 0) return dir + " cannot be made in " + parent.string();
    return "";
}

// Accepts a new file or an existing one that can be overwritten. The parent folder has to exist
// and be writable in both cases.
std::string OutputFileProblem(const std::string& file) {
    if (file.empty()) return "the output file name is empty";
    fs::path path(file);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (ec && status.type() != fs::file_type::not_found) return file + " cannot be written: " + ec.message();
    if (fs::is_directory(status)) return file + " is a folder";
    fs::path parent = path.parent_path();
    if (parent.empty()) parent = ".";
    if (!fs::is_directory(parent, ec)) return file + " cannot be written: the folder " + parent.string() + " does not exist";
    if (::access(parent.c_str(), W_OK | X_OK) != 0 ||
        (fs::exists(status) && ::access(path.c_str(), W_OK) != 0))
        return file + " cannot be written";
    return "";
}

}  // namespace

const CLI::Validator& DataDirCheck() {
    // Built on the first call and shared by the later ones, so the returned reference stays valid.
    static const CLI::Validator check(DataDirProblem, "DIR");
    return check;
}

const CLI::Validator& OutputFileCheck() {
    static const CLI::Validator check(OutputFileProblem, "FILE");
    return check;
}

CLI::Validator WholeNumberIn(long long min, long long max) {
    std::string range = "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            double value = 0.0;
            if (!ReadNumber(text, value)) return "\"" + text + "\" is not a number (expected " + range + ")";
            // Infinity equals its own floor, so the finite test is needed beside the comparison.
            // "2.5" fails because its floor is 2.
            if (!std::isfinite(value) || value != std::floor(value))
                return text + " is not a whole number (expected " + range + ")";
            if (value < static_cast<double>(min) || value > static_cast<double>(max))
                return text + " is out of range (expected " + range + ")";
            // Leaves plain digits for the integer option to read: "1e3" becomes "1000". The range
            // test above comes first, so the cast only sees values inside the bounds.
            text = std::to_string(static_cast<long long>(value));
            return {};
        },
        "INT in " + std::to_string(min) + " to " + std::to_string(max));
}

CLI::Validator FiniteNumberIn(double min, double max) { return FiniteNumberOf(min, max); }
