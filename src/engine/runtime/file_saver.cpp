/*
 * Hands one file's saves to the background writer and later picks up the outcome. Save only
 * records the number its request was given; Settle must be called afterwards to log the result and
 * run the callback, and it never waits.
 */
#include "platform/file_saver.h"

#include <utility>

namespace engine {

FileSaver::FileSaver(Files& files, std::string path, std::string what)
    : files_(&files), path_(std::move(path)), what_(std::move(what)) {}

void FileSaver::Save(std::string bytes) {
    saved_ = nullptr;
    handed_ = files_->SaveInBackground(path_, std::move(bytes));
}

void FileSaver::Save(Files::Composer compose, std::function<void()> saved) {
    // Replaces the callback of a save not yet settled, which then never runs, so the new one must
    // cover the earlier changes too.
    saved_ = std::move(saved);
    handed_ = files_->SaveInBackground(path_, std::move(compose));
}

void FileSaver::Settle(Log& log) {
    if (handed_ == 0) return;
    // With save 5 handed over and 4 finished last, 4 < 5 leaves everything pending for a later
    // call.
    SaveOutcome outcome = files_->LastSave(path_);
    // A newer save of the file is this content or newer still.
    if (outcome.number < handed_) return;
    handed_ = 0;
    if (!outcome.note.empty()) log.Warning(what_ + ": " + outcome.note);
    // Taken out on failure too, so a retry must pass its callback again.
    std::function<void()> saved = std::move(saved_);
    saved_ = nullptr;
    if (outcome.ok) {
        if (saved) saved();
        if (failing_) log.Info(what_ + ": saved " + path_ + " after all");
        failing_ = false;
        return;
    }
    // Only the first of a run of failures is logged.
    if (!failing_)
        log.Error(what_ + ": could not save " + path_ + " (" + outcome.error + "); trying again at quiet moments");
    failing_ = true;
}

bool FileSaver::Finish(Log& log) {
    // This waits for the whole queue, other files' saves included.
    if (handed_ != 0 && !files_->WaitForSaves(Files::kSaveWaitSeconds))
        log.Error(what_ + ": " + path_ + " is still being written after " +
                  std::to_string(static_cast<int>(Files::kSaveWaitSeconds)) +
                  " s; going on without waiting (the file holds the old content or the new, whole)");
    Settle(log);
    return !unsaved();
}

}  // namespace engine
