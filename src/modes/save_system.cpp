#include "modes/save_system.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "core/static_manager.h"
#include "modes/progress_format.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Far above any list this game writes (36 challenges won hundreds of times); a bigger file is
// damage, and is not read into memory.
constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

// Moves the damaged file to the first free numbered backup beside it; returns the backup's path,
// or "" when it could be neither moved nor copied.
std::string KeepAside(const engine::Files& files, const std::string& path,
                      const std::optional<std::string>& content) {
    std::string backup;
    for (int n = 1;; ++n) {
        backup = path + ".corrupt-" + std::to_string(n);
        if (!files.Exists(backup)) break;
    }
    if (files.Rename(path, backup)) return backup;
    if (content && files.WriteFileAtomically(backup, *content)) return backup;
    return "";
}

}  // namespace

std::string SaveSystem::Path(const engine::Files& files) { return files.dataPath() + kFileName; }

engine::FileSaver SaveSystem::ProgressSaver(engine::Files& files) {
    return engine::FileSaver(files, Path(files), "progress");
}

void SaveSystem::SaveChallengeIndex(engine::FileSaver& progress) {
    const GoldenIndexList empty;
    const GoldenIndexList& list = StaticManager::goldenIndexes ? *StaticManager::goldenIndexes : empty;
    progress.Save(progress_format::Write(list));
}

void SaveSystem::LoadChallengeIndex(const engine::Files& files, engine::Log& log) {
    StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
    const std::string path = Path(files);
    // No file is the first run, not a fault.
    if (!files.Exists(path)) return;

    std::string fault;
    std::optional<std::string> bytes;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        fault = "it cannot be read";
    } else if (size > kMaxFileBytes) {
        fault = "it is " + std::to_string(size) + " bytes long";
    } else if (!(bytes = files.Read(path))) {
        fault = "it cannot be read";
    } else if (std::optional<GoldenIndexList> list = progress_format::Read(*bytes, fault)) {
        *StaticManager::goldenIndexes = std::move(*list);
        return;
    }
    std::string backup = KeepAside(files, path, bytes);
    if (backup.empty())
        log.Error("progress: " + path + " is damaged (" + fault +
                  ") and could not be kept aside; starting with no completed challenges");
    else
        log.Warning("progress: " + path + " is damaged (" + fault + "); kept it as " + backup +
                    " and started with no completed challenges");
}
