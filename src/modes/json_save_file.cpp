/*
 * Reads and writes whole JSON save files. A load passes through checks of size, reading, syntax
 * and finally the caller's own test; failing any of them sends the file to KeepAside and returns
 * nothing, so the caller starts afresh. CountField is the range check that such a test can use for
 * its whole numbers.
 */
#include "modes/json_save_file.h"

#include <filesystem>

#include "platform/files.h"
#include "platform/log.h"

namespace {

// Far above any save of this kind; a bigger file is damage and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Returns the backup's path, or an empty string when neither way worked. Renaming comes first
// because it needs no content in memory; the copy is possible only if the file had been read, and
// leaves the original in place.
std::string KeepAside(const engine::Files& files, const std::string& path, const std::optional<std::string>& bytes) {
    std::string backup;
    for (int n = 1;; ++n) {
        backup = path + ".corrupt-" + std::to_string(n);
        if (!files.NameTaken(backup)) break;
    }
    if (files.Rename(path, backup)) return backup;
    if (bytes && files.WriteFileAtomically(backup, *bytes)) return backup;
    return "";
}

}  // namespace

std::optional<nlohmann::json> LoadJsonSave(const engine::Files& files, const std::string& path,
                                           const std::string& what, engine::Log& log,
                                           const std::function<bool(const nlohmann::json&)>& fits) {
    if (!files.Exists(path)) return std::nullopt;
    std::string fault;
    std::optional<std::string> bytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    // The size is checked before the read, so an oversized file never gets loaded; its bytes stay
    // empty and only a rename can keep it aside.
    if (ec || size > kMaxFileBytes) {
        fault = ec ? "it cannot be read" : "it is " + std::to_string(size) + " bytes long";
    } else if (!(bytes = files.Read(path))) {
        fault = "it cannot be read";
    } else {
        // With exceptions turned off, bad syntax gives a discarded value. That is not an object,
        // so fits is never called on it.
        nlohmann::json parsed = nlohmann::json::parse(*bytes, nullptr, false);
        if (parsed.is_object() && fits(parsed)) return parsed;
        fault = parsed.is_discarded() ? "it is not JSON" : "its content is not what it should be";
    }
    const std::string backup = KeepAside(files, path, bytes);
    if (backup.empty())
        log.Error(what + ": " + path + " is damaged (" + fault + ") and could not be kept aside; starting afresh");
    else
        log.Warning(what + ": " + path + " is damaged (" + fault + "); kept it as " + backup + " and started afresh");
    return std::nullopt;
}

bool WriteJsonSave(const engine::Files& files, const std::string& path, const nlohmann::json& content,
                   const std::string& what, engine::Log& log) {
    std::string error;
    if (files.WriteFileAtomically(path, content.dump(1) + "\n", &error)) return true;
    log.Error(what + ": could not save " + path + ": " + error);
    return false;
}

std::optional<int> CountField(const nlohmann::json& object, const char* key, int max) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    // Read in the wider type so that 3000000000 fails the range check instead of being cut down to
    // some other int.
    const long long v = it->get<long long>();
    if (v < 0 || v > max) return std::nullopt;
    return static_cast<int>(v);
}
