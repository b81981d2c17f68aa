#include "engine/prefs/prefs_store.h"

#include <cfloat>
#include <climits>
#include <cmath>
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

// Well-formed UTF-8 as JSON takes it: no overlong forms, no surrogates, nothing above U+10FFFF.
// Checked byte by byte because values are set during play, where a round trip through JSON
// would allocate.
bool IsValidUtf8(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int extra;
        unsigned char low = 0x80, high = 0xBF;  // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            if (c == 0xE0) low = 0xA0;
            if (c == 0xED) high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            if (c == 0xF0) low = 0x90;
            if (c == 0xF4) high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= extra) return false;
        if (p[1] < low || p[1] > high) return false;
        for (int i = 2; i <= extra; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF) return false;
        p += extra + 1;
    }
    return true;
}

// The same text with every byte that is not part of valid UTF-8 replaced by U+FFFD; JSON holds
// nothing else.
std::string ValidUtf8(const std::string& text) {
    if (IsValidUtf8(text)) return text;
    return Json::parse(Json(text).dump(-1, ' ', false, Json::error_handler_t::replace)).get<std::string>();
}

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
    : files_(files),
      log_(log),
      // A link is followed once, here: saves replace its target, never the link itself.
      path_(files.hasDataPath() ? Files::FollowLinks(files.dataPath() + fileName) : fileName),
      saver_(files, path_, "prefs") {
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

void PrefsStore::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: such a value would be written as null and spoil the file.
    if (!std::isfinite(value)) {
        log_.Warning("prefs: ignored a value that is not a finite number for \"" + key + "\"");
        return;
    }
    Put(key, value);
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    std::string valid = ValidUtf8(value);
    if (valid != value)
        log_.Warning("prefs: the value for \"" + key +
                     "\" is not valid UTF-8; stored it with the bad bytes replaced");
    Put(key, std::move(valid));
}

void PrefsStore::Put(const std::string& key, Value value) {
    if (!IsValidUtf8(key)) {
        log_.Error("prefs: ignored a key that is not valid UTF-8");
        return;
    }
    auto it = values_.find(key);
    if (it != values_.end() && it->second == value) return;
    values_[key] = std::move(value);
    changed_[key] = ++changes_;
    dirty_ = true;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

void PrefsStore::DeleteKey(const std::string& key) {
    if (values_.erase(key) == 0) return;
    changed_[key] = ++changes_;
    dirty_ = true;
}

void PrefsStore::Save() {
    saver_.Settle(log_);
    // A failed save leaves the previous file whole and is tried again here, at the next quiet
    // moment, so a passing fault (a full disk) costs no setting.
    if (!dirty_ && !saver_.failed()) return;
    if (keepOffDisk_) {
        dirty_ = false;
        return;
    }
    // What this process changed: a value, or nothing for a deleted key.
    std::map<std::string, std::optional<Value>> changes;
    for (const auto& [key, stamp] : changed_) {
        if (stamp == kOnDisk) continue;
        auto it = values_.find(key);
        changes[key] = it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    const std::string path = path_;
    auto compose = [path, changes = std::move(changes)](std::string& bytes, std::string& note, std::string& error) {
        std::map<std::string, Value> merged;
        std::string text, fault, backup;
        std::uintmax_t size = 0;
        switch (Files::ReadCapped(path, kMaxFileBytes, text, size)) {
            case ReadStatus::Missing:
            // A folder in its place is left alone; the replacement then fails and says so.
            case ReadStatus::NotAFile:
                break;
            case ReadStatus::Read: {
                std::vector<std::string> dropped;
                fault = Parse(text, merged, dropped);
                if (!fault.empty()) {
                    merged.clear();
                    backup = Files::KeepAside(path, &text);
                }
                break;
            }
            case ReadStatus::TooBig:
                fault = "it is " + std::to_string(size) + " bytes long";
                backup = Files::KeepAside(path, nullptr);
                break;
            case ReadStatus::Unreadable:
                fault = "it cannot be read";
                backup = Files::KeepAside(path, nullptr);
                break;
        }
        if (!fault.empty() && backup.empty()) {
            error = path + " is damaged (" + fault + ") and could not be kept aside, so it is not saved over";
            return false;
        }
        if (!fault.empty()) note = "found " + path + " damaged (" + fault + "); kept it as " + backup;
        // Keys another process wrote stay as it left them.
        for (const auto& [key, value] : changes) {
            if (value)
                merged[key] = *value;
            else
                merged.erase(key);
        }
        bytes = Serialize(merged);
        return true;
    };
    const std::uint64_t handed = changes_;
    saver_.Save(std::move(compose), [this, handed] {
        // Marked rather than erased, so the next change of the key, often in play, allocates nothing.
        for (auto& [key, stamp] : changed_)
            if (stamp <= handed) stamp = kOnDisk;
    });
    dirty_ = false;
    // Without threads (the browser build) the write is done already.
    saver_.Settle(log_);
}

void PrefsStore::Finish() {
    Save();
    saver_.Finish(log_);
}

void PrefsStore::Load() {
    // No data directory: the settings live for this run only (the engine has said so).
    if (!files_.hasDataPath()) {
        keepOffDisk_ = true;
        return;
    }
    std::optional<std::string> text = std::string();
    std::uintmax_t size = 0;
    switch (Files::ReadCapped(path_, kMaxFileBytes, *text, size)) {
        case ReadStatus::Missing:
        case ReadStatus::NotAFile:
            // No file yet is the first run, not a fault; a folder in its way fails the first save.
            return;
        case ReadStatus::TooBig:
            SetAside("it is " + std::to_string(size) + " bytes long", std::nullopt);
            return;
        case ReadStatus::Unreadable:
            SetAside("it cannot be read", std::nullopt);
            return;
        case ReadStatus::Read:
            break;
    }
    std::map<std::string, Value> loaded;
    std::vector<std::string> dropped;
    std::string fault = Parse(*text, loaded, dropped);
    if (!fault.empty()) {
        SetAside(fault, text);
        return;
    }
    // One bad value costs that value only, never the gold and the other settings beside it.
    for (const std::string& why : dropped) log_.Warning("prefs: " + path_ + ": dropped " + why);
    values_ = std::move(loaded);
}

std::string PrefsStore::Serialize(const std::map<std::string, Value>& valuesByKey) {
    Json values = Json::object();
    for (const auto& [key, value] : valuesByKey) {
        if (auto* i = std::get_if<int>(&value))
            values[key] = {{kIntTag, *i}};
        else if (auto* f = std::get_if<float>(&value))
            values[key] = {{kFloatTag, *f}};
        else
            values[key] = {{kStringTag, std::get<std::string>(value)}};
    }
    Json doc = {{"version", kFormatVersion}, {"values", values}};
    // Setters keep every value writable; should one slip through anyway, it is replaced rather
    // than letting the save throw out of the frame.
    return doc.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::string PrefsStore::Parse(const std::string& text, std::map<std::string, Value>& out,
                              std::vector<std::string>& dropped) {
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "it is not valid JSON";
    if (!doc.is_object()) return "it is not a JSON object";
    auto version = doc.find("version");
    if (version == doc.end() || !version->is_number_integer() || version->get<long long>() != kFormatVersion)
        return "its version is missing or unknown";
    auto values = doc.find("values");
    if (values == doc.end() || !values->is_object()) return "it has no \"values\" object";
    for (auto& [key, entry] : values->items()) {
        std::string name = "value \"" + key + "\"";
        if (!entry.is_object() || entry.size() != 1) {
            dropped.push_back(name + ": not a typed value");
            continue;
        }
        const std::string& tag = entry.begin().key();
        const Json& v = entry.begin().value();
        if (tag == kIntTag && v.is_number_integer()) {
            // Read unsigned numbers as such: 18446744073709551615 must not wrap round to -1.
            bool inRange = v.is_number_unsigned()
                               ? v.get<unsigned long long>() <= INT_MAX
                               : v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
            if (inRange)
                out[key] = static_cast<int>(v.get<long long>());
            else
                dropped.push_back(name + ": " + v.dump() + " is out of range for an int");
        } else if (tag == kFloatTag && v.is_number()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= FLT_MAX)
                out[key] = static_cast<float>(d);
            else
                dropped.push_back(name + ": " + v.dump() + " is out of range for a float");
        } else if (tag == kStringTag && v.is_string()) {
            out[key] = v.get<std::string>();
        } else {
            dropped.push_back(name + ": " + entry.dump() + " has a wrong type");
        }
    }
    return {};
}

void PrefsStore::SetAside(const std::string& fault, const std::optional<std::string>& content) {
    // Never overwrite an earlier backup: the first free name wins.
    const std::string backup = Files::KeepAside(path_, content ? &*content : nullptr);
    const bool kept = !backup.empty();
    if (!kept) {
        // Saving over it would lose the only copy, so this run keeps its preferences in memory.
        keepOffDisk_ = true;
        log_.Error("prefs: " + path_ + " is damaged (" + fault +
                   ") and could not be kept aside; starting on defaults and not saving preferences this run");
        return;
    }
    log_.Warning("prefs: " + path_ + " is damaged (" + fault + "); kept it as " + backup +
                 " and started on defaults");
}

}  // namespace engine
