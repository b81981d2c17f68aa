#pragma once
// Preferences in one JSON file in the data directory, replaced atomically on save. A save merges:
// under the file's lock it rereads the file and writes back only the keys this process changed,
// so two processes sharing the directory keep each other's settings. A change only
// marks the store dirty; the engine hands the file to the background writer at quiet moments (see
// Prefs::Save) and waits for it at a scene change and at exit (Finish). A file that is
// not a preference file at all is kept aside as a backup, logged, and the store starts on
// defaults; a single bad value in a sound file is dropped and logged, and the rest is kept.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/file_saver.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace engine {

class PrefsStore : public Prefs {
public:
    // A longer file is damage, kept aside and never read into memory.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    PrefsStore(Files& files, Log& log, std::string fileName = "prefs.json");
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    // Also learns how the last save went; one that failed is handed over again.
    void Save() override;
    // Saves, and waits (a bounded time) until the file is on disk: a scene change, the exit.
    void Finish();
    // A change is not known to be on disk yet.
    bool dirty() const { return dirty_ || saver_.unsaved() || (keepOffDisk_ && AnyChangeOffDisk()); }
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Put(const std::string& key, Value value);
    // Reads the file's text into `out`; returns what is wrong with the file as a whole, or "".
    // Values that cannot be used are left out, each with a reason in `dropped`.
    static std::string Parse(const std::string& text, std::map<std::string, Value>& out,
                             std::vector<std::string>& dropped);
    static std::string Serialize(const std::map<std::string, Value>& values);
    // Moves a damaged file to a numbered backup beside it and logs both paths.
    void SetAside(const std::string& fault, const std::optional<std::string>& content);
    Files& files_;
    Log& log_;
    std::string path_;
    FileSaver saver_;
    std::map<std::string, Value> values_;
    // Changed since the values were last handed to the saver.
    bool dirty_ = false;
    // The keys this process changed (or deleted), each with the number of its latest change, or
    // kOnDisk once that change is known to be on disk.
    std::map<std::string, std::uint64_t> changed_;
    static constexpr std::uint64_t kOnDisk = 0;
    bool AnyChangeOffDisk() const {
        for (const auto& entry : changed_)
            if (entry.second != kOnDisk) return true;
        return false;
    }
    std::uint64_t changes_ = 0;
    // Set when a damaged file could not be backed up: saving would destroy it.
    bool keepOffDisk_ = false;
};

}  // namespace engine
