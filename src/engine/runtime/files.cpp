#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files.h"

namespace engine {

namespace fs = std::filesystem;

Files::Files(std::string dataPath) : dataPath_(std::move(dataPath)) {
    if (!dataPath_.empty() && dataPath_.back() != '/') dataPath_ += '/';
}

bool Files::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::Read(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buf.str();
}

bool Files::WriteAtomic(const std::string& path, const std::string& data) const {
    fs::path target(path);
    if (target.has_parent_path() && !EnsureDirectory(target.parent_path().string())) return false;
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    const char* p = data.data();
    size_t left = data.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file.
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool Files::Rename(const std::string& from, const std::string& to) const {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

bool Files::Remove(const std::string& path) const { return std::remove(path.c_str()) == 0; }

bool Files::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

std::string Files::DefaultDataPath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/cricket/";
}

}  // namespace engine
