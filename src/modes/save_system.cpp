#include "modes/save_system.h"

#include <map>
#include <memory>
#include <vector>

#include "core/static_manager.h"
#include "modes/progress_format.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// The list on disk at `path`; a damaged file is kept aside first. `fault` says what was wrong
// with it, `backup` where it went ("" when it could not be kept: nothing may replace it then).
GoldenIndexList ReadKeepingDamageAside(const std::string& path, std::string& fault, std::string& backup) {
    std::string bytes;
    std::uintmax_t size = 0;
    switch (engine::Files::ReadCapped(path, SaveSystem::kMaxFileBytes, bytes, size)) {
        case engine::ReadStatus::Missing:
            return {};
        case engine::ReadStatus::NotAFile:
            // A folder in its place is nobody's damaged file: left where it is, and a save there fails.
            return {};
        case engine::ReadStatus::TooBig:
            fault = "it is " + std::to_string(size) + " bytes long";
            backup = engine::Files::KeepAside(path, nullptr);
            return {};
        case engine::ReadStatus::Unreadable:
            fault = "it cannot be read";
            backup = engine::Files::KeepAside(path, nullptr);
            return {};
        case engine::ReadStatus::Read:
            break;
    }
    progress_format::Loaded loaded = progress_format::Load(bytes);
    fault = loaded.fault;
    if (!fault.empty()) backup = engine::Files::KeepAside(path, &bytes);
    return std::move(loaded.list);
}

// Appends to `list` what `wanted` holds more often than it, in `wanted`'s order.
void AddMissing(GoldenIndexList& list, const std::vector<int>& wanted) {
    std::map<int, int> have;
    for (int i : list.items()) ++have[i];
    for (int i : wanted)
        if (have[i] > 0)
            --have[i];
        else
            list.Add(i);
}

}  // namespace

std::string SaveSystem::Path(const engine::Files& files) { return files.dataPath() + kFileName; }

engine::FileSaver SaveSystem::ProgressSaver(engine::Files& files) {
    return engine::FileSaver(files, engine::Files::FollowLinks(Path(files)), "progress");
}

void SaveSystem::SaveChallengeIndex(engine::FileSaver& progress) {
    const GoldenIndexList* list = StaticManager::goldenIndexes.get();
    std::vector<int> everything = list ? list->items() : std::vector<int>{};
    const int handed = list ? static_cast<int>(list->UnsavedWins().size()) : 0;
    const std::string path = progress.path();
    progress.Save(
        [path, everything](std::string& bytes, std::string& note, std::string& error) {
            std::string fault, backup;
            GoldenIndexList merged = ReadKeepingDamageAside(path, fault, backup);
            if (!fault.empty() && backup.empty()) {
                error = path + " is damaged (" + fault + ") and could not be kept aside, so it is not saved over";
                return false;
            }
            if (!fault.empty()) note = "found " + path + " damaged (" + fault + "); kept it as " + backup;
            // The union: another process's wins stay where they are, this one's follow. Saving the
            // same list twice adds nothing the second time.
            AddMissing(merged, everything);
            bytes = progress_format::Write(merged);
            return true;
        },
        [handed] {
            if (StaticManager::goldenIndexes) StaticManager::goldenIndexes->MarkSaved(handed);
        });
}

void SaveSystem::LoadChallengeIndex(const engine::Files& files, engine::Log& log) {
    // What memory holds beyond the file (a win that could not be saved yet) stays, and counts as
    // unsaved, to be saved at the next chance.
    std::vector<int> inMemory =
        StaticManager::goldenIndexes ? StaticManager::goldenIndexes->items() : std::vector<int>{};
    auto list = std::make_unique<GoldenIndexList>();
    // No data directory: nothing is stored, and nothing is read from wherever the game started.
    if (files.hasDataPath()) {
        const std::string path = engine::Files::FollowLinks(Path(files));
        std::string fault, backup;
        GoldenIndexList stored = ReadKeepingDamageAside(path, fault, backup);
        if (fault.empty()) {
            *list = std::move(stored);
        } else {
            // What could be read is kept, and saved again as a sound file at the next chance.
            for (int index : stored.items()) list->Add(index);
            const std::string kept = std::to_string(stored.Count()) + " completed challenge" +
                                     (stored.Count() == 1 ? "" : "s") + " that could be read";
            if (backup.empty())
                log.Error("progress: " + path + " is damaged (" + fault +
                          ") and could not be kept aside; it is not saved over; kept the " + kept);
            else
                log.Warning("progress: " + path + " is damaged (" + fault + "); kept it as " + backup +
                            " and kept the " + kept);
        }
    }
    AddMissing(*list, inMemory);
    StaticManager::goldenIndexes = std::move(list);
}

ProgressKeeper::ProgressKeeper(engine::Files& files) : saver_(SaveSystem::ProgressSaver(files)) {}

void ProgressKeeper::AtQuietMoment(engine::Log& log) {
    saver_.Settle(log);
    const bool writing = saver_.unsaved() && !saver_.failed();
    if (writing || !StaticManager::goldenIndexes || !StaticManager::goldenIndexes->HasUnsavedWins()) return;
    SaveSystem::SaveChallengeIndex(saver_);
}

bool ProgressKeeper::Finish(engine::Log& log) {
    // What is being written first, then whatever it did not hold.
    saver_.Finish(log);
    if (StaticManager::goldenIndexes && StaticManager::goldenIndexes->HasUnsavedWins()) {
        SaveSystem::SaveChallengeIndex(saver_);
        saver_.Finish(log);
    }
    return !StaticManager::goldenIndexes || !StaticManager::goldenIndexes->HasUnsavedWins();
}
