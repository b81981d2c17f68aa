#pragma once
// Shared fixtures: a temporary data directory removed after the test.
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/maths.h"

#include <unistd.h>

namespace testing_support {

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

}  // namespace testing_support

// Test names and failures print vectors as "(x, y, z)" rather than as their bytes.
namespace glm {
inline void PrintTo(const vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace glm
