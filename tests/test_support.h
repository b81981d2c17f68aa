#pragma once
// Shared fixtures: a temporary data directory removed after the test, and whole-file helpers.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "platform/maths.h"

#include <unistd.h>

namespace testing_support {

// A test's engine: its own data directory and seed, and a log kept to itself.
inline engine::EngineConfig QuietConfig(const std::string& dataPath, std::uint64_t seed = 1,
                                        float adReadyDelay = engine::EngineConfig{}.adReadyDelay) {
    engine::EngineConfig config;
    config.dataPath = dataPath;
    config.seed = seed;
    config.echoLog = false;
    config.adReadyDelay = adReadyDelay;
    return config;
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "cricket-test-XXXXXX").string();
        path_ = mkdtemp(tmpl.data());
        path_ += '/';
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // With a trailing separator, like the data directory.
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The names in `dir`, sorted.
inline std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The bytes of the file at `path`; empty when there is none.
inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the file at `path` with `bytes`.
inline void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testing_support

// Test names and failures print vectors as "(x, y, z)" rather than as their bytes.
namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm
