#pragma once
// The record of completed challenges on the device: StaticManager::goldenIndexes written to and
// read from "challenges.cricket" in the data directory. Processes sharing the directory each add
// their wins to what is on disk when they save, so none loses another's.
#include <string>

#include "platform/file_saver.h"

namespace engine {
class Files;
class Log;
}  // namespace engine

class SaveSystem {
public:
    static constexpr const char* kFileName = "challenges.cricket";
    // Far above any list this game writes (36 challenges won hundreds of times); a bigger file is
    // damage, and is not read into memory.
    static constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

    // The data directory's path string followed by the file name.
    static std::string Path(const engine::Files& files);

    // The saver of the file in the data directory of `files` (of a link's target, when the file
    // is a symbolic link).
    static engine::FileSaver ProgressSaver(engine::Files& files);

    // Hands goldenIndexes to `progress` as a merge: under the file's lock the writer reads the
    // file, appends what the list holds more often than the file (in the list's order), and
    // replaces it. Two processes' wins therefore both survive, and a second save of the same list
    // changes nothing. A crash or a full disk leaves the previous file whole; a
    // damaged file is kept aside first, and one that cannot be kept aside is not saved over.
    static void SaveChallengeIndex(engine::FileSaver& progress);

    // Sets goldenIndexes to the stored list, or to a new empty list when there is no file, with
    // what the list in memory held beyond it (a win not saved yet) added at the end. Of a damaged file
    // the readable indexes are kept (and saved again at the next chance); the file itself is
    // kept aside as a backup and the damage logged.
    static void LoadChallengeIndex(const engine::Files& files, engine::Log& log);
};

// Keeps the record on disk while a scene runs: hands unsaved wins over at quiet moments, tries a
// failed save again at the next, and waits for the disk when the scene ends.
class ProgressKeeper {
public:
    explicit ProgressKeeper(engine::Files& files);
    // A moment with time stopped: learns how the last save went and hands over what is unsaved.
    void AtQuietMoment(engine::Log& log);
    // The scene's end or the game's exit: hands over what is unsaved and waits for it. True when
    // every win is on disk.
    bool Finish(engine::Log& log);

private:
    engine::FileSaver saver_;
};
