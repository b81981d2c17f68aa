#pragma once
// Files under the one storage root, the data directory. Its path ends with a separator, so a
// name appended to it lands inside it.
#include <optional>
#include <string>

namespace engine {

class Files {
public:
    explicit Files(std::string dataPath);
    const std::string& dataPath() const { return dataPath_; }
    bool Exists(const std::string& path) const;
    std::optional<std::string> Read(const std::string& path) const;
    // Writes a temporary file beside `path`, flushes it and renames it over `path`, so a crash
    // leaves either the old file or the new one.
    bool WriteAtomic(const std::string& path, const std::string& data) const;
    bool Rename(const std::string& from, const std::string& to) const;
    bool Remove(const std::string& path) const;
    // Creates the directory (and its parents) if needed.
    static bool EnsureDirectory(const std::string& dir);
    // $XDG_DATA_HOME/cricket/ or ~/.local/share/cricket/, with a trailing separator.
    static std::string DefaultDataPath();

private:
    std::string dataPath_;
};

}  // namespace engine
