// The progress and preference files shared by several runs of the game on one data folder, and
// reached through symbolic links: no run loses what another stored, and a link stays a link.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/prefs/prefs_store.h"
#include "modes/golden_index_list.h"
#include "modes/save_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "test_support.h"

using namespace engine;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Plays several runs of the game inside one test process. SaveSystem works on the one list in
// StaticManager::goldenIndexes, so each GameRun keeps its own list aside and puts it in that
// shared slot just for a load or a save. Results are judged by loading the files afresh, not by
// what a run still holds in memory. One test forks real processes to make the saves collide, and
// the preference tests open several PrefsStore objects on one folder. The statics are reset around
// each test so that no list leaks into the next.
class SharedSavesTest : public ::testing::Test {
protected:
    void SetUp() override {
        StaticManager::ResetToDefaults();
        log.SetEcho(false);
    }
    void TearDown() override { StaticManager::ResetToDefaults(); }
    // The list on disk, as a new run of the game would load it.
    std::vector<int> Stored(Files& files) {
        // Dropping the list in memory first makes the result come from the file and not from an
        // earlier run. Lists held by a GameRun are untouched, since they live outside this slot.
        StaticManager::goldenIndexes.reset();
        SaveSystem::LoadChallengeIndex(files, log);
        return StaticManager::goldenIndexes->items();
    }

    testing_support::TempDir dir;
    Log log;
};

// One run of the game: its own list in memory and its own writer, like a process of its own.
struct GameRun {
    explicit GameRun(const std::string& dataPath) : files(dataPath) {}
    void Load(Log& log) {
        StaticManager::goldenIndexes.reset();
        SaveSystem::LoadChallengeIndex(files, log);
        list = std::move(StaticManager::goldenIndexes);
    }
    bool Win(int index, Log& log) {
        // Loads for the first win alone. Later wins build on the list already held, which may be
        // older than the file, and that is the situation these tests need.
        if (!list) Load(log);
        list->Add(index);
        // The list is lent to the shared slot for the save and taken back after Finish. In
        // between, this run's own pointer is null, so a return before it is taken back would lose
        // the list.
        StaticManager::goldenIndexes = std::move(list);
        FileSaver progress = SaveSystem::ProgressSaver(files);
        SaveSystem::SaveChallengeIndex(progress);
        const bool saved = progress.Finish(log);
        list = std::move(StaticManager::goldenIndexes);
        return saved;
    }
    Files files;
    std::unique_ptr<GoldenIndexList> list;
};

TEST_F(SharedSavesTest, RunsThatLoadedTheSameFileKeepEachOthersWins) {
    GameRun first(dir.path()), second(dir.path());
    Files files(dir.path());
    ASSERT_TRUE(first.Win(3, log));
    first.Load(log);
    second.Load(log);
    ASSERT_TRUE(first.Win(7, log));
    // The second run still holds the {3} it loaded, so its memory becomes {3, 12} while the file
    // has {3, 7}. Writing that memory out as it stands would drop the 7.
    ASSERT_TRUE(second.Win(12, log));
    EXPECT_EQ(Stored(files), (std::vector<int>{3, 7, 12}));
    // The same win again in each: a repeat stays a repeat, and saving twice adds nothing.
    ASSERT_TRUE(second.Win(3, log));
    ASSERT_TRUE(first.Win(9, log));
    ASSERT_TRUE(first.Win(9, log));
    EXPECT_EQ(Stored(files), (std::vector<int>{3, 7, 12, 3, 9, 9}));
}

TEST_F(SharedSavesTest, EightProcessesSavingAtOnceKeepAllEightWins) {
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        // Each round starts without a file; otherwise the wins of the round before would be
        // counted again. In the first round there is nothing to remove, which is not an error.
        std::filesystem::remove(dir.path() + SaveSystem::kFileName);
        // Every child loads, then waits until all have loaded, then wins and saves.
        int gate[2];
        ASSERT_EQ(pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < 8; ++i) {
            pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // The child must give up its copy of the write end. While any copy is open, the
                // read below cannot reach end of file, and the child would wait on itself.
                close(gate[1]);
                Log quiet;
                quiet.SetEcho(false);
                GameRun run(dir.path());
                run.Load(quiet);
                char go = 0;
                // Nobody writes to the pipe, so the read blocks until the last write end is closed
                // and then returns 0.
                const bool opened = read(gate[0], &go, 1) == 0;
                // Leaves at once, without running destructors or going on into the parent's part
                // of the test. The wins are 0, 4, 8 up to 28, one distinct value for each child.
                _exit(opened && run.Win(i * 4, quiet) ? 0 : 1);
            }
            children.push_back(child);
        }
        close(gate[0]);
        // Gives the children time to load the still missing file before the gate opens.
        usleep(20000);
        // Closing the pipe lets them all go at once.
        close(gate[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        Files files(dir.path());
        std::vector<int> stored = Stored(files);
        // Which child saves first is left to chance, so the comparison ignores the order.
        std::sort(stored.begin(), stored.end());
        EXPECT_EQ(stored, (std::vector<int>{0, 4, 8, 12, 16, 20, 24, 28}));
    }
}

TEST_F(SharedSavesTest, APreferenceSaveWritesOnlyTheKeysItsRunChanged) {
    Files filesA(dir.path()), filesB(dir.path());
    {
        Files files(dir.path());
        PrefsStore setUp(files, log);
        setUp.SetInt("Money", 500);
        setUp.SetFloat("Music", 1.0f);
        setUp.SetInt("Gone", 1);
        setUp.Finish();
    }
    // Both stores are opened before either one saves, so b starts from Music 1.0 and a present
    // Gone.
    PrefsStore a(filesA, log), b(filesB, log);
    a.SetFloat("Music", 0.25f);
    a.DeleteKey("Gone");
    a.Finish();
    b.SetInt("BallCount", 4);
    // This save comes after a's, yet it must neither bring Gone back nor return Music to 1.0.
    b.Finish();
    // A later save of the first run leaves the second run's key alone.
    a.SetInt("Quality", 2);
    a.Finish();
    Files files(dir.path());
    PrefsStore fresh(files, log);
    EXPECT_EQ(fresh.GetInt("Money"), 500);
    EXPECT_EQ(fresh.GetFloat("Music"), 0.25f);
    EXPECT_FALSE(fresh.HasKey("Gone"));
    EXPECT_EQ(fresh.GetInt("BallCount"), 4);
    EXPECT_EQ(fresh.GetInt("Quality"), 2);
}

TEST_F(SharedSavesTest, AFileReachedThroughALinkIsSavedToItsTargetAndTheLinkStays) {
    struct Case {
        const char* name;
        std::function<void(Files&)> change;
        std::function<void(Files&)> check;
    } cases[] = {
        {"challenges.cricket",
         [&](Files& files) {
             GameRun run(files.dataPath());
             run.Load(log);
             EXPECT_EQ(run.list->items(), std::vector<int>{5}) << "read through the link";
             // A failed ASSERT returns from this lambda alone; the loop below still goes on to its
             // own checks.
             ASSERT_TRUE(run.Win(6, log));
         },
         [&](Files& files) { EXPECT_EQ(Stored(files), (std::vector<int>{5, 6})); }},
        {"prefs.json",
         [&](Files& files) {
             PrefsStore prefs(files, log);
             EXPECT_EQ(prefs.GetInt("Money"), 700) << "read through the link";
             prefs.SetInt("Quality", 1);
             prefs.Finish();
         },
         [&](Files& files) {
             PrefsStore prefs(files, log);
             EXPECT_EQ(prefs.GetInt("Money"), 700);
             EXPECT_EQ(prefs.GetInt("Quality"), 1);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string data = dir.path() + c.name + "-data/";
        const std::string elsewhere = dir.path() + c.name + "-elsewhere/";
        std::filesystem::create_directories(data);
        std::filesystem::create_directories(elsewhere);
        const std::string target = elsewhere + c.name;
        {
            // The first content, written the ordinary way, then moved behind a relative link.
            Files files(data);
            if (std::string(c.name) == "prefs.json") {
                PrefsStore prefs(files, log);
                prefs.SetInt("Money", 700);
                prefs.Finish();
            } else {
                ASSERT_TRUE(GameRun(data).Win(5, log));
            }
            std::filesystem::rename(data + c.name, target);
            // A relative link is resolved from the folder that holds it, so the path climbs out of
            // the -data folder first.
            std::filesystem::create_symlink("../" + std::string(c.name) + "-elsewhere/" + c.name, data + c.name);
        }
        Files files(data);
        c.change(files);
        // Looks at the entry itself without following it, so a regular file put in the link's
        // place fails here.
        EXPECT_TRUE(std::filesystem::is_symlink(data + c.name)) << "the link was replaced by a file";
        c.check(files);
        EXPECT_EQ(testing_support::FileNames(data), std::vector<std::string>{c.name})
            << "nothing but the link in the data folder";
    }
}

TEST_F(SharedSavesTest, AnOversizedPreferenceFileIsKeptAsideNotRead) {
    Files files(dir.path());
    const std::string path = dir.path() + "prefs.json";
    // A valid file, only far too long: one huge string value.
    nlohmann::json doc = {{"version", 1},
                          {"values", {{"Money", {{"int", 900}}}, {"Pad", {{"string", std::string(1200000, 'x')}}}}}};
    const std::string big = doc.dump();
    WriteAll(path, big);
    PrefsStore prefs(files, log);
    // Money is well formed in the file, so its absence shows that the size alone kept the content
    // out.
    EXPECT_FALSE(prefs.HasKey("Money"));
    EXPECT_TRUE(log.Contains("bytes long"));
    // The copy set aside must match the original byte for byte.
    EXPECT_EQ(ReadAll(path + ".corrupt-1"), big);
    prefs.SetInt("Quality", 2);
    prefs.Finish();
    EXPECT_LT(ReadAll(path).size(), 1000u) << "the big file is not saved back";
}

}  // namespace
