// Saves killed at random moments: a child process keeps winning and saving, the progress file and
// the preference file through the background writer, while the test kills it with SIGKILL, a few
// hundred times. Each
// file must always read whole, as before the interrupted save or after it, and once written it
// never goes missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/prefs/prefs_store.h"
#include "modes/progress_format.h"
#include "modes/save_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "test_support.h"

namespace {

// The n-th completion is challenge n mod 36, so a list of any length is known from its length.
bool IsListOfLength(const GoldenIndexList& list, int n) {
    if (list.Count() != n) return false;
    for (int i = 0; i < n; ++i)
        if (list[i] != i % 36) return false;
    return true;
}

[[noreturn]] void KeepSaving(engine::Files& files) {
    engine::Log log;
    log.SetEcho(false);
    SaveSystem::LoadChallengeIndex(files, log);
    engine::PrefsStore prefs(files, log);
    engine::FileSaver progress = SaveSystem::ProgressSaver(files);
    // Bounded, so a child the test failed to kill stops by itself.
    for (int i = 0; i < 20000; ++i) {
        StaticManager::goldenIndexes->Add(StaticManager::goldenIndexes->Count() % 36);
        SaveSystem::SaveChallengeIndex(progress);
        prefs.SetInt("saves", prefs.GetInt("saves") + 1);
        prefs.Save();
        // Both are written while this thread goes on; the kill lands in either.
        files.WaitForSaves(engine::Files::kSaveWaitSeconds);
    }
    _exit(0);
}

TEST(SaveKillTest, AKilledSaveLeavesTheOldFileOrTheNewOneNeverADamagedOrMissingOne) {
    testing_support::TempDir dir;
    engine::Files files(dir.path());
    const std::string path = SaveSystem::Path(files);
    std::mt19937 rng(20261223);
    int saved = 0;
    bool existed = false;
    int prefsSaves = 0;
    bool prefsExisted = false;
    int interrupted = 0;
    for (int round = 0; round < 300; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) KeepSaving(files);
        usleep(static_cast<useconds_t>(rng() % 20000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (WIFSIGNALED(status)) ++interrupted;

        const std::string prefsPath = dir.path() + "prefs.json";
        if (files.Exists(prefsPath)) {
            prefsExisted = true;
            engine::Log log;
            log.SetEcho(false);
            engine::PrefsStore prefs(files, log);
            ASSERT_TRUE(log.entries().empty()) << "round " << round << ": " << log.entries().front().message;
            ASSERT_GE(prefs.GetInt("saves"), prefsSaves) << "round " << round;
            prefsSaves = prefs.GetInt("saves");
        } else {
            ASSERT_FALSE(prefsExisted) << "round " << round << ": the preference file went missing";
        }
        if (!files.Exists(path)) {
            ASSERT_FALSE(existed) << "round " << round << ": the progress file went missing";
            continue;
        }
        existed = true;
        std::optional<std::string> bytes = files.Read(path);
        ASSERT_TRUE(bytes);
        std::string fault;
        std::optional<GoldenIndexList> list = progress_format::Read(*bytes, fault);
        ASSERT_TRUE(list) << "round " << round << ": " << fault;
        // Every save appends one completion to what the last run stored: never fewer than before.
        ASSERT_GE(list->Count(), saved) << "round " << round;
        ASSERT_TRUE(IsListOfLength(*list, list->Count())) << "round " << round;
        saved = list->Count();
    }
    EXPECT_TRUE(existed);
    EXPECT_GT(saved, 0);
    EXPECT_GT(prefsSaves, 0);
    EXPECT_GT(interrupted, 200) << "most children must die mid-run for the test to mean anything";
    // What the killed saves left beside the files goes at the next start-up, and only that.
    files.RemoveStaleTemporaries();
    EXPECT_EQ(testing_support::FileNames(dir.path()),
              (std::vector<std::string>{"challenges.cricket", "prefs.json"}));
    StaticManager::ResetToDefaults();
}

}  // namespace
