#include "engine/prefs/prefs_store.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using Json = nlohmann::json;

constexpr int kFormatVersion = 1;

// The file: {"version": 1, "values": {"Key": {"int": 3}, "Other": {"float": 0.5}, "Name": {"string": "x"}}}.
// Each value names its type, so a float that happens to be whole still reads back as a float.
const char* const kIntTag = "int";
const char* const kFloatTag = "float";
const char* const kStringTag = "string";

template <class T>
T GetOr(const std::map<std::string, std::variant<int, float, std::string>>& values, const std::string& key,
        const T& fallback) {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    const T* held = std::get_if<T>(&it->second);
    return held ? *held : fallback;
}

}  // namespace

PrefsStore::PrefsStore(Files& files, Log& log, std::string fileName)
    : files_(files), log_(log), path_(files.dataPath() + fileName) {
    Load();
}

int PrefsStore::GetInt(const std::string& key, int defaultValue) const {
    return GetOr(values_, key, defaultValue);
}

float PrefsStore::GetFloat(const std::string& key, float defaultValue) const {
    return GetOr(values_, key, defaultValue);
}

std::string PrefsStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return GetOr(values_, key, defaultValue);
}

void PrefsStore::SetInt(const std::string& key, int value) { Put(key, value); }
void PrefsStore::SetFloat(const std::string& key, float value) { Put(key, value); }
void PrefsStore::SetString(const std::string& key, const std::string& value) { Put(key, value); }

void PrefsStore::Put(const std::string& key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    changed_ = true;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) changed_ = true;
}

void PrefsStore::Save() {
    changed_ = false;
    if (keepOffDisk_) return;
    Json values = Json::object();
    for (const auto& [key, value] : values_) {
        if (auto* i = std::get_if<int>(&value))
            values[key] = {{kIntTag, *i}};
        else if (auto* f = std::get_if<float>(&value))
            values[key] = {{kFloatTag, *f}};
        else
            values[key] = {{kStringTag, std::get<std::string>(value)}};
    }
    Json doc = {{"version", kFormatVersion}, {"values", values}};
    // A failed write leaves the previous file whole; the next change tries again.
    std::string error;
    if (!files_.WriteFileAtomically(path_, doc.dump(2) + "\n", &error))
        log_.Error("prefs: could not save " + path_ + " (" + error + ")");
}

void PrefsStore::SaveIfChanged() {
    if (changed_) Save();
}

void PrefsStore::Load() {
    // No file yet is the first run, not a fault.
    if (!files_.Exists(path_)) return;
    std::optional<std::string> text = files_.Read(path_);
    if (!text) {
        SetAside("it cannot be read", std::nullopt);
        return;
    }
    std::map<std::string, Value> loaded;
    std::string fault = Parse(*text, loaded);
    if (!fault.empty()) {
        SetAside(fault, text);
        return;
    }
    values_ = std::move(loaded);
}

std::string PrefsStore::Parse(const std::string& text, std::map<std::string, Value>& out) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kFormatVersion)
        return "its version is missing or unknown";
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "it has no \"values\" object";
    for (auto& [key, entry] : values->items()) {
        if (!entry.is_object() || entry.size() != 1) return "value \"" + key + "\" is not a typed value";
        const std::string& tag = entry.begin().key();
        const Json& v = entry.begin().value();
        if (tag == kIntTag && v.is_number_integer()) {
            long long i = v.get<long long>();
            if (i < INT_MIN || i > INT_MAX) return "value \"" + key + "\" is out of range";
            out[key] = static_cast<int>(i);
        } else if (tag == kFloatTag && v.is_number()) {
            out[key] = v.get<float>();
        } else if (tag == kStringTag && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            return "value \"" + key + "\" has a wrong type";
        }
    }
    return {};
}

void PrefsStore::SetAside(const std::string& fault, const std::optional<std::string>& content) {
    // Never overwrite an earlier backup: the first free number wins.
    std::string backup;
    for (int n = 1;; ++n) {
        backup = path_ + ".corrupt-" + std::to_string(n);
        // A directory or anything else already holding the name is passed over too.
        if (!files_.NameTaken(backup)) break;
    }
    bool kept = files_.Rename(path_, backup);
    // A file that cannot be moved may still be copied; the original then stays where it is.
    if (!kept && content) kept = files_.WriteFileAtomically(backup, *content);
    if (!kept) {
        // Saving over it would lose the only copy, so this run keeps its preferences in memory.
        keepOffDisk_ = true;
        log_.Error("prefs: " + path_ + " is damaged (" + fault + ") and could not be kept as " + backup +
                   "; starting on defaults and not saving preferences this run");
        return;
    }
    log_.Warning("prefs: " + path_ + " is damaged (" + fault + "); kept it as " + backup +
                 " and started on defaults");
}

}  // namespace engine
