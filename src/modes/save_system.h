#pragma once
// The record of completed challenges on the device: StaticManager::goldenIndexes written to and
// read from "challenges.cricket" in the data directory.
#include <string>

namespace engine {
class Files;
class Log;
}  // namespace engine

class SaveSystem {
public:
    static constexpr const char* kFileName = "challenges.cricket";

    // The data directory's path string followed by the file name.
    static std::string Path(const engine::Files& files);

    // Replaces the file with the whole of goldenIndexes (an empty list when there is none yet):
    // a crash or a full disk leaves the previous file whole. A failure is logged and returned.
    static bool SaveChallengeIndex(const engine::Files& files, engine::Log& log);

    // Sets goldenIndexes to the stored list, or to a new empty list when there is no file. A file
    // that is not a readable list is kept aside as a backup, logged, and the list starts empty.
    static void LoadChallengeIndex(const engine::Files& files, engine::Log& log);
};
