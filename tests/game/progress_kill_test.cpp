// Saves killed at random moments: a child process keeps winning and saving while the test kills
// it with SIGKILL, a few hundred times. The progress file must always read as a whole list, the
// one before the interrupted save or the one after it, and once written it never goes missing.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "core/static_manager.h"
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

[[noreturn]] void KeepSaving(const engine::Files& files) {
    engine::Log log;
    log.SetEcho(false);
    SaveSystem::LoadChallengeIndex(files, log);
    // Bounded, so a child the test failed to kill stops by itself.
    for (int i = 0; i < 20000; ++i) {
        StaticManager::goldenIndexes->Add(StaticManager::goldenIndexes->Count() % 36);
        SaveSystem::SaveChallengeIndex(files, log);
    }
    _exit(0);
}

TEST(ProgressKillTest, AKilledSaveLeavesTheOldListOrTheNewOneNeverADamagedOrMissingFile) {
    testing_support::TempDir dir;
    engine::Files files(dir.path());
    const std::string path = SaveSystem::Path(files);
    std::mt19937 rng(20261223);
    int saved = 0;
    bool existed = false;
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

        if (!files.Exists(path)) {
            ASSERT_FALSE(existed) << "round " << round << ": the file went missing";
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
    EXPECT_GT(interrupted, 200) << "most children must die mid-run for the test to mean anything";
    StaticManager::ResetToDefaults();
}

}  // namespace
