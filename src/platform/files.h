#pragma once
// Files under the one storage root, the data directory. Its path ends with a separator, so a
// name appended to it lands inside it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What became of a save handed to the background writer.
struct SaveOutcome {
    // The save's number; 0 when none of that file has finished yet.
    std::uint64_t number = 0;
    bool ok = false;
    std::string error;
    // What a merging save had to do on the way that its owner should log ("" for nothing).
    std::string note;
};

// How a capped read of a file went.
// NotAFile: something else (a folder) holds the name; it is no file of ours to read or move.
enum class ReadStatus { Missing, Read, TooBig, Unreadable, NotAFile };

class Files {
public:
    // How long the game's exit and a scene change wait for saves still being written.
    static constexpr double kSaveWaitSeconds = 5.0;

    // An empty path means there is no data directory: then nothing is read or written by a
    // relative name, which would land in whatever folder the game was started from.
    explicit Files(std::string dataPath);
    // Waits for the saves still being written, as long as kSaveWaitSeconds.
    ~Files();
    // One background writer per data directory.
    Files(const Files&) = delete;
    Files& operator=(const Files&) = delete;
    const std::string& dataPath() const { return dataPath_; }
    bool hasDataPath() const { return !dataPath_.empty(); }
    // A regular file is there.
    bool Exists(const std::string& path) const;
    // Anything is there: a file, a directory, a link (even a broken one).
    bool NameTaken(const std::string& path) const;
    std::optional<std::string> Read(const std::string& path) const;
    // Replaces `path` whole: writes a temporary file of its own beside it (named by process and
    // write, so two processes sharing the directory never share one), flushes it to disk and
    // renames it over `path`. A reader, a crash or a full disk sees either the old file or the
    // new one. On failure the old file is untouched and `error` (if given) says what failed.
    bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                             std::string* error = nullptr) const;
    // Hands a replacement of `path` to the background writer, which writes it as
    // WriteFileAtomically does while the frames go on (the browser build has no threads: there
    // it is written at once). Saves of one file are written in the order given, and one not yet
    // begun when a newer one of the same file arrives is dropped: the newest always wins.
    // Returns the save's number, rising from 1.
    std::uint64_t SaveInBackground(const std::string& path, std::string bytes);
    // Makes the content of a save from what is on disk at the moment it is written. Run by the
    // background writer while it holds the file's lock, so processes sharing the directory merge
    // their changes instead of overwriting each other's. Returns false with `error` set to leave
    // the file as it is; `note` reaches the saver's log. Runs on the writer's thread: it must
    // reach nothing but the file system and what it holds itself.
    using Composer = std::function<bool(std::string& bytes, std::string& note, std::string& error)>;
    // As above, with the content made by `compose` under an advisory lock (flock) on the folder
    // that holds the file; every save through this class takes it.
    std::uint64_t SaveInBackground(const std::string& path, Composer compose);
    // The newest finished save of `path`; never waits for the disk.
    SaveOutcome LastSave(const std::string& path) const;
    // The newest finished save of some file failed: something the player did is not on disk.
    bool SaveFailing() const;
    // Waits until every save handed over has been written or has failed, at most `seconds`;
    // false when one is still being written.
    bool WaitForSaves(double seconds) const;
    // Removes what replacements killed mid-write left in the data directory: files named
    // "<file>.tmp-<pid>-<n>" whose process no longer runs. Called at start-up, before this
    // process writes anything, so one under this process's own id was left by a dead process
    // whose id it reuses. Returns the names removed.
    std::vector<std::string> RemoveStaleTemporaries() const;
    bool Rename(const std::string& from, const std::string& to) const;
    // Reads the regular file at `path` into `out` unless it is longer than `maxBytes` (its length
    // then in `size`); nothing big is read into memory.
    static ReadStatus ReadCapped(const std::string& path, std::uintmax_t maxBytes, std::string& out,
                                 std::uintmax_t& size);
    // Moves a damaged file to the first free name "<path>.corrupt-N" (anything already holding a
    // name, even a folder, is passed over), or copies `content` there when it cannot be moved.
    // Returns the backup's path, or "" when the file could not be kept: then nothing may be
    // saved over it.
    static std::string KeepAside(const std::string& path, const std::string* content);
    // The file a path names once symbolic links are followed, so that a save replaces the
    // link's target and not the link; `path` itself when it is no link.
    static std::string FollowLinks(const std::string& path);
    bool Remove(const std::string& path) const;
    // Creates the directory (and its parents) if needed.
    static bool EnsureDirectory(const std::string& dir);
    // $XDG_DATA_HOME/cricket/ or $HOME/.local/share/cricket/, with a trailing separator, by the
    // XDG rules: a relative XDG_DATA_HOME is ignored; with no usable HOME, the account's home
    // folder from the user database; failing that "" (no data directory). `note`, when given,
    // says which rule did not hold and what was chosen instead ("" when all went as usual).
    static std::string DefaultDataPath(std::string* note = nullptr);

private:
    // A relative name with no data directory to hold it.
    bool Outside(const std::string& path) const;
    std::string dataPath_;
    // The background writer's queue and results, shared with its thread.
    struct Writer;
    std::shared_ptr<Writer> writer_;
};

}  // namespace engine
