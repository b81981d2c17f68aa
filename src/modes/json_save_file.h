#pragma once
// A small JSON save of the data directory (the career record, the tournament in progress): read
// whole, with a damaged file kept aside under the next free backup name so nothing is lost, and
// written whole through the one atomic writer of the data directory.
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {
class Files;
class Log;
}  // namespace engine

// The file's object; nothing when there is no file (the first run) or when it was damaged, which
// `log` is told, with where the damaged file now lies. `what` begins each message ("career").
// `fits` says whether the object is one of its kind: a JSON object that does not fit is damage too.
std::optional<nlohmann::json> LoadJsonSave(const engine::Files& files, const std::string& path,
                                           const std::string& what, engine::Log& log,
                                           const std::function<bool(const nlohmann::json&)>& fits);

// Replaces the file at once (a reader, a crash or a full disk sees the old file or the new);
// false, logged, when it could not be written.
bool WriteJsonSave(const engine::Files& files, const std::string& path, const nlohmann::json& content,
                   const std::string& what, engine::Log& log);

// Reads a JSON save's field: its number when it is a whole number from 0 to `max`, else nothing.
std::optional<int> CountField(const nlohmann::json& object, const char* key, int max = 1000000000);
