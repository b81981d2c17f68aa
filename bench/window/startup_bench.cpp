// Start-up as a player sees it: `cricket` launched in a real window under Xvfb, timed from the
// moment we spawn it to its first swapped frame (the menu, fully drawn). The game prints the
// monotonic time of that swap when CRICKET_REPORT_FIRST_FRAME is set.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "../bench_support.h"

extern char** environ;

namespace {

// The game reports its swap on the monotonic clock too, so times from the two processes can be
// subtracted.
long long MonotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// An Xvfb of our own on a free display (it picks the number), or null when it cannot start.
class Xvfb {
public:
    // On any failure display_ stays empty, which is what the caller checks.
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0) return;
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x720x24", "-nolisten", "tcp"};
        std::vector<char*> argv;
        // These pointers lead into the strings of args, which must stay unchanged until the spawn.
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        // Zero stands for no child: the read loop and the destructor both test it.
        if (posix_spawnp(&pid_, "Xvfb", &actions, nullptr, argv.data(), environ) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        // With our copy of the write end closed, an Xvfb that dies gives end of file at once
        // instead of a ten-second wait.
        close(fds[1]);
        std::string number;
        // Read byte by byte up to the newline, with at most ten seconds' wait for each: "7" and a
        // newline become ":7".
        pollfd p{fds[0], POLLIN, 0};
        char c;
        while (pid_ && poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~Xvfb() {
        if (!pid_) return;
        // The wait after the signal reaps the child, so no zombie is left.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = 0;
    std::string display_;
};

// Starts `cricket` on `display` and returns nanoseconds from the spawn to its first swap, or -1
// (with `error`) when it never reports one.
long long TimeToFirstSwap(const std::string& display, const std::string& dataDir, std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) {
        error = "no pipe";
        return -1;
    }
    std::vector<std::string> env = {"DISPLAY=" + display, "SDL_AUDIODRIVER=dummy", "CRICKET_REPORT_FIRST_FRAME=1"};
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // rfind at position 0 is a prefix test. The inherited values are dropped so that ours are
        // the only ones, and without WAYLAND_DISPLAY the game is not pointed at the desktop's
        // Wayland session.
        if (entry.rfind("DISPLAY=", 0) != 0 && entry.rfind("WAYLAND_DISPLAY=", 0) != 0 &&
            entry.rfind("SDL_AUDIODRIVER=", 0) != 0)
            env.push_back(entry);
    }
    std::vector<std::string> args = {CRICKET_BINARY, "--data-dir", dataDir, "--size", "1280x720"};
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    // The marker is read from standard error, so that goes into the pipe while standard output is
    // discarded.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // Taken right before the spawn: process creation counts, preparing the arguments does not.
    const long long start = MonotonicNs();
    const int spawned = posix_spawn(&pid, CRICKET_BINARY, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // Otherwise the pipe would never reach end of file when the game exits early.
    close(fds[1]);
    long long result = -1;
    if (spawned != 0) {
        error = "cannot start cricket";
    } else {
        const std::string marker = "first frame presented: monotonic_ns=";
        std::string out;
        pollfd p{fds[0], POLLIN, 0};
        char buffer[4096];
        const long long deadline = start + 20000000000LL;
        // Polling a second at a time lets the twenty-second deadline be checked even when the game
        // prints nothing.
        while (result < 0 && MonotonicNs() < deadline && poll(&p, 1, 1000) >= 0) {
            // A hang-up goes on to read as well, which returns any output still in the pipe before
            // reporting the end.
            if (!(p.revents & (POLLIN | POLLHUP))) continue;
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            out.append(buffer, static_cast<size_t>(n));
            // Output is gathered in out because the marker may be split between reads. The newline
            // is required too, or a number cut in half could be parsed. A start of 5000000000 and
            // a swap at 5350000000 give 350000000.
            const size_t at = out.find(marker);
            if (at != std::string::npos && out.find('\n', at) != std::string::npos)
                result = std::atoll(out.c_str() + at + marker.size()) - start;
        }
        if (result < 0) error = "cricket reported no presented frame: " + out.substr(0, 300);
        // SDL turns the signal into a quit.
        kill(pid, SIGTERM);
        // The game is gone before the next run starts on the same display and data directory.
        waitpid(pid, nullptr, 0);
    }
    close(fds[0]);
    return result;
}

void BM_StartToPresentedFrame(benchmark::State& state) {
    // Lives until the function returns, so one server serves all the runs.
    Xvfb own;
    std::string display = own.display();
    if (display.empty()) {
        const char* existing = std::getenv("DISPLAY");
        if (existing && *existing) display = existing;
    }
    if (display.empty()) {
        state.SkipWithError("skipped: Xvfb cannot start and DISPLAY is unset");
        return;
    }
    // Shared by the runs: later ones start with whatever files the first left.
    bench::TempDir dir;
    std::vector<double> times;
    for (auto _ : state) {
        std::string error;
        const long long ns = TimeToFirstSwap(display, dir.path(), error);
        if (ns < 0) {
            state.SkipWithError(error.c_str());
            return;
        }
        times.push_back(static_cast<double>(ns) * 1e-6);
    }
    // Of nine times, Quantile takes index 4 of the sorted values for the median (0.5 * 8 + 0.5,
    // cut to 4), and 0 and 8 for best and worst.
    state.counters["median_ms"] = bench::Quantile(times, 0.5);
    state.counters["best_ms"] = bench::Quantile(times, 0.0);
    state.counters["worst_ms"] = bench::Quantile(times, 1.0);
}
// The benchmark's own time also covers shutting the game down, so the counters hold the start-up
// figures.
BENCHMARK(BM_StartToPresentedFrame)->Iterations(9)->Unit(benchmark::kMillisecond);

}  // namespace
