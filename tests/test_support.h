#pragma once
// Shared fixtures: a temporary data directory removed after the test.
#include <filesystem>
#include <string>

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
