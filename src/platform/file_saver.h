#pragma once
// One file of the data directory that its owner replaces whole now and then through the
// background writer, and what became of the content handed over last. Its owner hands content
// over at quiet moments and settles there too, so a frame never waits for the disk. A failed
// save leaves the old file whole and the content unsaved, for the owner to hand over again at its
// next quiet moment; the first failure of a run of them is logged, and the success that ends it.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/files.h"
#include "platform/log.h"

namespace engine {

class FileSaver {
public:
    // `what` begins each message in the log ("prefs", "progress").
    FileSaver(Files& files, std::string path, std::string what);
    const std::string& path() const { return path_; }
    // Hands `bytes` over as the file's next content.
    void Save(std::string bytes);
    // Hands over a save whose content `compose` makes from the file on disk, under its lock
    // (Files::Composer). `saved`, if given, runs on this thread once that save is known to be on
    // disk; a failed or superseded one never runs it.
    void Save(Files::Composer compose, std::function<void()> saved = nullptr);
    // Learns, without waiting for the disk, what became of the content handed over last.
    void Settle(Log& log);
    // Waits, at most Files::kSaveWaitSeconds, for that content to be written, then settles it:
    // the game's exit and a scene change. True when it is on disk.
    bool Finish(Log& log);
    // The content handed over last is not known to be on disk: still being written, or failed.
    bool unsaved() const { return handed_ != 0 || failing_; }
    // It failed, and is to be handed over again.
    bool failed() const { return handed_ == 0 && failing_; }

private:
    Files* files_;
    std::string path_;
    std::string what_;
    // The number of the save being written; 0 when none is.
    std::uint64_t handed_ = 0;
    bool failing_ = false;
    std::function<void()> saved_;
};

}  // namespace engine
