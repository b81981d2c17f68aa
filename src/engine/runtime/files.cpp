#include "platform/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

bool Files::NameTaken(const std::string& path) const {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

namespace {

std::string Failure(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool Files::WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) const {
    std::string fault;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    fs::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (!EnsureDirectory(dir)) return fail("cannot create the directory " + dir);

    // Process id and a per-process count make the name unique among every writer of the directory.
    static unsigned long writes = 0;
    std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(++writes);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Failure("cannot create", temp));
    bool ok = WriteAll(fd, bytes);
    if (!ok) fault = Failure("cannot write", temp);
    // The bytes must be on disk before the rename makes them the file.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        fault = Failure("cannot flush", temp);
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        fault = Failure("cannot close", temp);
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        fault = Failure("cannot rename " + temp + " to", path);
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(fault);
    }
    // The rename itself lives in the directory; flush it too so the new name survives a power cut.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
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
