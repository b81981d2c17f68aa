#include "platform/files.h"

#include <fcntl.h>
#include <pwd.h>
#ifndef __EMSCRIPTEN__
#include <sys/file.h>
#endif
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <sstream>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace engine {

namespace fs = std::filesystem;

Files::Files(std::string dataPath) : dataPath_(std::move(dataPath)) {
    if (!dataPath_.empty() && dataPath_.back() != '/') dataPath_ += '/';
}

bool Files::Outside(const std::string& path) const {
    return dataPath_.empty() && (path.empty() || path[0] != '/');
}

bool Files::Exists(const std::string& path) const {
    if (Outside(path)) return false;
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<std::string> Files::Read(const std::string& path) const {
    if (Outside(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return buf.str();
}

bool Files::NameTaken(const std::string& path) const {
    if (Outside(path)) return false;
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

namespace {

const char kTempMark[] = ".tmp-";

// The temporary name of the `n`-th replacement by process `pid` of the file `path`.
std::string TemporaryName(const std::string& path, long pid, unsigned long n) {
    return path + kTempMark + std::to_string(pid) + "-" + std::to_string(n);
}

bool AllDigits(std::string_view s) {
    return !s.empty() && s.size() <= 18 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The writer's process id in a temporary name "<file>.tmp-<pid>-<n>", or 0 for any other name.
long TemporaryWriter(const std::string& name) {
    std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string::npos || mark == 0) return 0;
    std::string_view rest = std::string_view(name).substr(mark + sizeof kTempMark - 1);
    std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos || !AllDigits(rest.substr(0, dash)) ||
        !AllDigits(rest.substr(dash + 1)))
        return 0;
    const long pid = std::strtol(std::string(rest.substr(0, dash)).c_str(), nullptr, 10);
    // No process of ours has an id beyond the range of pid_t.
    return pid > INT32_MAX ? 0 : pid;
}

// A process with this id runs, ours or another user's. Where that cannot be told, it is
// taken to run: a live writer's file must never go.
bool ProcessRuns(long pid) {
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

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

// WriteFileAtomically's work, on whichever thread saves.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string* error) {
    std::string fault;
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    fs::path target(path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    if (!Files::EnsureDirectory(dir)) return fail("cannot create the directory " + dir);

    // Process id and a per-process count make the name unique among every writer of the directory.
    // Saved from the background writer and from the caller's thread alike.
    static std::atomic<unsigned long> writes{0};
    std::string temp = TemporaryName(path, ::getpid(), ++writes);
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

// Holds an advisory lock (flock) on the folder that holds `path` for as long as it lives. Every
// save through Files takes it, so a save that reads the file, merges and replaces it is never
// interleaved with another process's. The folder is locked rather than a lock file beside the
// file, so the data directory holds nothing but the game's own files. The browser build has one
// thread and no other process: nothing to lock.
class FileLock {
public:
    explicit FileLock(const std::string& dir) {
#ifndef __EMSCRIPTEN__
        fd_ = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) {
            error_ = Failure("cannot open the folder to lock it:", dir);
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            error_ = Failure("cannot lock", dir);
            return;
        }
#else
        (void)dir;
#endif
    }
    ~FileLock() {
        // Closing the descriptor releases the lock.
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    // What kept the lock from being taken; "" when it is held.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};

// One save as the writer does it: lock, compose from the disk, replace.
SaveOutcome LockedSave(const std::string& path, const Files::Composer& compose, std::uint64_t number) {
    SaveOutcome outcome{number, false, {}, {}};
    std::string dir = fs::path(path).has_parent_path() ? fs::path(path).parent_path().string() : ".";
    if (!Files::EnsureDirectory(dir)) {
        outcome.error = "cannot create the directory " + dir;
        return outcome;
    }
    FileLock lock(dir);
    if (!lock.error().empty()) {
        outcome.error = lock.error();
        return outcome;
    }
    std::string bytes;
    if (!compose(bytes, outcome.note, outcome.error)) return outcome;
    outcome.ok = ReplaceFile(path, bytes, &outcome.error);
    return outcome;
}

}  // namespace

bool Files::WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error) const {
    if (Outside(path)) {
        if (error) *error = "there is no data directory to hold " + path;
        return false;
    }
    return ReplaceFile(path, bytes, error);
}

struct Files::Writer {
    struct Job {
        std::string path;
        Composer compose;
        std::uint64_t number;
    };

    // Writes what is queued, then ends: a thread runs only while there is work, so none is left
    // idle for the life of the game, and a process forked while no save is being written (as the
    // tests do) starts a writer of its own.
    static void Run(const std::shared_ptr<Writer>& self) {
        std::unique_lock<std::mutex> lock(self->mutex);
        while (!self->queue.empty() && !self->abandoned) {
            Job job = std::move(self->queue.front());
            self->queue.pop_front();
            lock.unlock();
            SaveOutcome outcome = LockedSave(job.path, job.compose, job.number);
            lock.lock();
            self->finished[job.path] = std::move(outcome);
        }
        self->running = false;
        self->idle.notify_all();
    }

    std::mutex mutex;
    // Told each time the writer runs out of work.
    std::condition_variable idle;
    // At most one save per file: a newer one takes the place of one still waiting.
    std::deque<Job> queue;
    std::map<std::string, SaveOutcome, std::less<>> finished;
    std::uint64_t saves = 0;
    // A thread is writing the queue.
    bool running = false;
    // The Files went away while a save was still being written: the rest of the queue is dropped.
    bool abandoned = false;
#ifndef __EMSCRIPTEN__
    std::thread thread;
#endif
};

Files::~Files() {
    if (!writer_) return;
    const bool done = WaitForSaves(kSaveWaitSeconds);
#ifndef __EMSCRIPTEN__
    std::lock_guard<std::mutex> lock(writer_->mutex);
    if (!writer_->thread.joinable()) return;
    // The thread that has run out of work only returns now; one stuck on a dead disk keeps the
    // writer's state alive until it comes back, and the game does not wait for it.
    if (done) {
        writer_->thread.join();
    } else {
        writer_->abandoned = true;
        writer_->thread.detach();
    }
#else
    (void)done;
#endif
}

std::uint64_t Files::SaveInBackground(const std::string& path, std::string bytes) {
    return SaveInBackground(path, [bytes = std::move(bytes)](std::string& out, std::string&, std::string&) {
        out = bytes;
        return true;
    });
}

std::uint64_t Files::SaveInBackground(const std::string& path, Composer compose) {
    if (!writer_) writer_ = std::make_shared<Writer>();
    Writer& writer = *writer_;
    std::unique_lock<std::mutex> lock(writer.mutex);
    const std::uint64_t number = ++writer.saves;
    if (Outside(path)) {
        writer.finished[path] = SaveOutcome{number, false, "there is no data directory to hold " + path, {}};
        return number;
    }
    auto queued = std::find_if(writer.queue.begin(), writer.queue.end(),
                               [&](const Writer::Job& job) { return job.path == path; });
    if (queued != writer.queue.end()) {
        queued->compose = std::move(compose);
        queued->number = number;
    } else {
        writer.queue.push_back(Writer::Job{path, std::move(compose), number});
    }
    if (writer.running) return number;
    writer.running = true;
#ifndef __EMSCRIPTEN__
    try {
        // The last thread has set `running` back and only has to return.
        if (writer.thread.joinable()) writer.thread.join();
        writer.thread = std::thread(&Writer::Run, writer_);
        return number;
    } catch (const std::system_error&) {
        // No thread to be had: the save is written now, as in the browser build.
    }
#endif
    lock.unlock();
    Writer::Run(writer_);
    return number;
}

SaveOutcome Files::LastSave(const std::string& path) const {
    if (!writer_) return {};
    std::lock_guard<std::mutex> lock(writer_->mutex);
    auto found = writer_->finished.find(path);
    return found == writer_->finished.end() ? SaveOutcome{} : found->second;
}

bool Files::SaveFailing() const {
    if (!writer_) return false;
    std::lock_guard<std::mutex> lock(writer_->mutex);
    return std::any_of(writer_->finished.begin(), writer_->finished.end(),
                       [](const auto& entry) { return entry.second.number != 0 && !entry.second.ok; });
}

bool Files::WaitForSaves(double seconds) const {
    if (!writer_) return true;
    std::unique_lock<std::mutex> lock(writer_->mutex);
    return writer_->idle.wait_for(lock, std::chrono::duration<double>(seconds),
                                  [&] { return !writer_->running; });
}

std::vector<std::string> Files::RemoveStaleTemporaries() const {
    std::vector<std::string> removed;
    if (dataPath_.empty()) return removed;
    std::error_code ec;
    const long self = ::getpid();
    for (fs::directory_iterator it(dataPath_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long writer = TemporaryWriter(name);
        if (writer == 0 || (writer != self && ProcessRuns(writer))) continue;
        std::error_code typeError;
        // Only a plain file of that name was ever written; anything else is not ours.
        if (!it->is_regular_file(typeError) || it->is_symlink(typeError)) continue;
        if (::unlink(it->path().c_str()) == 0) removed.push_back(name);
    }
    return removed;
}

bool Files::Rename(const std::string& from, const std::string& to) const {
    if (Outside(from) || Outside(to)) return false;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

ReadStatus Files::ReadCapped(const std::string& path, std::uintmax_t maxBytes, std::string& out,
                             std::uintmax_t& size) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (status.type() == fs::file_type::not_found) return ReadStatus::Missing;
    if (ec) return ReadStatus::Unreadable;
    if (!fs::is_regular_file(status)) return ReadStatus::NotAFile;
    size = fs::file_size(path, ec);
    if (ec) return ReadStatus::Unreadable;
    if (size > maxBytes) return ReadStatus::TooBig;
    std::ifstream in(path, std::ios::binary);
    if (!in) return ReadStatus::Unreadable;
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) return ReadStatus::Unreadable;
    out = buf.str();
    // It may have grown since its length was taken.
    if (out.size() > maxBytes) {
        size = out.size();
        out.clear();
        return ReadStatus::TooBig;
    }
    return ReadStatus::Read;
}

std::string Files::KeepAside(const std::string& path, const std::string* content) {
    std::string backup;
    for (int n = 1;; ++n) {
        // A name that cannot even be looked at (too long) cannot hold a backup either.
        if (n > 100000) return "";
        backup = path + ".corrupt-" + std::to_string(n);
        std::error_code ec;
        const fs::file_status status = fs::symlink_status(backup, ec);
        if (status.type() == fs::file_type::not_found) break;
        if (ec) return "";
    }
    if (std::rename(path.c_str(), backup.c_str()) == 0) return backup;
    // A file that cannot be moved may still be copied; the original then stays where it is.
    if (content && ReplaceFile(backup, *content, nullptr)) return backup;
    return "";
}

std::string Files::FollowLinks(const std::string& path) {
    fs::path at(path);
    bool followed = false;
    // A loop of links ends the walk where it stands; the write there then fails with a message.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(at, ec)) || ec) break;
        fs::path target = fs::read_symlink(at, ec);
        if (ec) break;
        at = target.is_absolute() ? target : at.parent_path() / target;
        followed = true;
    }
    return followed ? at.lexically_normal().string() : path;
}

bool Files::Remove(const std::string& path) const {
    if (Outside(path)) return false;
    return std::remove(path.c_str()) == 0;
}

bool Files::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    if (fs::is_directory(dir, ec)) return true;
    fs::create_directories(dir, ec);
    return fs::is_directory(dir, ec);
}

namespace {

// XDG treats a relative path in its variables as invalid, and so do we for HOME: either would
// put the saves wherever the game happened to be started.
bool Absolute(const char* path) { return path && path[0] == '/'; }

}  // namespace

std::string Files::DefaultDataPath(std::string* note) {
    auto tell = [&](const std::string& text) {
        if (note) *note = text;
    };
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (Absolute(xdg)) return std::string(xdg) + "/cricket/";
    std::string ignored =
        xdg && *xdg ? "XDG_DATA_HOME (" + std::string(xdg) + ") is not an absolute path, so it is ignored; "
                    : "";
    const char* home = std::getenv("HOME");
    if (Absolute(home)) {
        if (!ignored.empty()) tell(ignored + "using " + home + "/.local/share/cricket/");
        return std::string(home) + "/.local/share/cricket/";
    }
    std::string why = ignored + (home && *home ? "HOME (" + std::string(home) + ") is not an absolute path"
                                               : "HOME is not set");
    // The account's home folder from the user database is the next best thing.
    struct passwd entry;
    struct passwd* found = nullptr;
    std::string buffer(16384, '\0');
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        Absolute(found->pw_dir)) {
        std::string path = std::string(found->pw_dir) + "/.local/share/cricket/";
        tell(why + "; using the account's home folder: " + path);
        return path;
    }
    tell(why +
         " and the account has no home folder: there is no data directory, so nothing is saved this run "
         "(--data-dir DIR chooses one)");
    return {};
}

}  // namespace engine
