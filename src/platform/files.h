#pragma once
// Files under the one storage root, the data directory. Its path ends with a separator, so a
// name appended to it lands inside it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Files {
public:
    // An empty path means there is no data directory: then nothing is read or written by a
    // relative name, which would land in whatever folder the game was started from.
    explicit Files(std::string dataPath);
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
    // Removes what replacements killed mid-write left in the data directory: files named
    // "<file>.tmp-<pid>-<n>" whose process no longer runs. Called at start-up, before this
    // process writes anything, so one under this process's own id was left by a dead process
    // whose id it reuses. Returns the names removed.
    std::vector<std::string> RemoveStaleTemporaries() const;
    bool Rename(const std::string& from, const std::string& to) const;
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
};

}  // namespace engine
