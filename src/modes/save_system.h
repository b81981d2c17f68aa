#pragma once
// The record of completed challenges on the device: StaticManager::goldenIndexes written to and
// read from "challenges.cricket" in the data directory.
#include <string>

#include "platform/file_saver.h"

namespace engine {
class Files;
class Log;
}  // namespace engine

class SaveSystem {
public:
    static constexpr const char* kFileName = "challenges.cricket";

    // The data directory's path string followed by the file name.
    static std::string Path(const engine::Files& files);

    // The saver of the file in the data directory of `files`.
    static engine::FileSaver ProgressSaver(engine::Files& files);

    // Hands the whole of goldenIndexes (an empty list when there is none yet) to `progress`, to
    // replace the file: a crash or a full disk leaves the previous file whole.
    static void SaveChallengeIndex(engine::FileSaver& progress);

    // Sets goldenIndexes to the stored list, or to a new empty list when there is no file. A file
    // that is not a readable list is kept aside as a backup, logged, and the list starts empty.
    static void LoadChallengeIndex(const engine::Files& files, engine::Log& log);
};
