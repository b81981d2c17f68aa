#include "app/window_handoff.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <system_error>

namespace {

// The folder this program was started from, so the pair is found wherever it is installed.
std::string OwnFolder() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string own(path, static_cast<size_t>(n));
    size_t slash = own.rfind('/');
    return slash == std::string::npos ? "." : own.substr(0, slash);
}

}  // namespace

int HandOffToWindow(char** argv) {
    std::string program = OwnFolder() + "/cricket-window";
    argv[0] = program.data();
    execv(program.c_str(), argv);
    std::cerr << "cricket: the window needs " << program << " (" << std::strerror(errno)
              << "); the sim commands work without it\n";
    return 1;
}
