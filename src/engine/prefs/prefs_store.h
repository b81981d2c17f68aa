#pragma once
// Preferences in one JSON file in the data directory, replaced atomically on save. A change only
// marks the store dirty; the engine writes it at quiet moments (see Prefs::Save). A file that is
// not a preference file at all is kept aside as a backup, logged, and the store starts on
// defaults; a single bad value in a sound file is dropped and logged, and the rest is kept.
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/prefs.h"

namespace engine {

class PrefsStore : public Prefs {
public:
    PrefsStore(Files& files, Log& log, std::string fileName = "prefs.json");
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    void SetFloat(const std::string& key, float value) override;
    std::string GetString(const std::string& key, const std::string& defaultValue = "") const override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void Save() override;
    bool dirty() const { return dirty_; }
    const std::string& path() const { return path_; }

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    void Put(const std::string& key, Value value);
    // Reads the file's text into `out`; returns what is wrong with the file as a whole, or "".
    // Values that cannot be used are left out, each with a reason in `dropped`.
    static std::string Parse(const std::string& text, std::map<std::string, Value>& out,
                             std::vector<std::string>& dropped);
    // Moves a damaged file to a numbered backup beside it and logs both paths.
    void SetAside(const std::string& fault, const std::optional<std::string>& content);
    Files& files_;
    Log& log_;
    std::string path_;
    std::map<std::string, Value> values_;
    bool dirty_ = false;
    // Set when a damaged file could not be backed up: saving would destroy it.
    bool keepOffDisk_ = false;
    // The last save failed; the store stays dirty until one succeeds.
    bool saveFailing_ = false;
};

}  // namespace engine
