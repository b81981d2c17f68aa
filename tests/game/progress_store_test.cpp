// The progress file "challenges.cricket": its exact bytes after wins, reading files written by
// the format's rules, and damaged files that must leave a working game.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/runtime/runtime.h"
#include "modes/golden_index_list.h"
#include "modes/progress_format.h"
#include "modes/save_system.h"
#include "platform/files.h"
#include "platform/log.h"
#include "test_support.h"

using namespace engine;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// The stream laid out record by record, independently of the writer.
class Stream {
public:
    // Keeps the low eight bits of b and returns the stream, so a whole record can be written as
    // one chain of calls.
    Stream& Byte(int b) {
        bytes.push_back(static_cast<char>(b));
        return *this;
    }
    // Writes the lowest byte first, whatever the machine's own byte order. The shift works on the
    // unsigned value, so negative numbers come out in two's complement: -1 gives four 0xff bytes,
    // and 221 gives dd 00 00 00.
    Stream& Int(std::int32_t v) {
        for (int i = 0; i < 4; ++i) Byte(static_cast<int>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xff));
        return *this;
    }
    // The length goes in front as a single byte, which limits this helper to short strings. The
    // longest one passed here, the type name in ExpectedFile, has 126 characters.
    Stream& Str(const std::string& s) {
        Byte(static_cast<int>(s.size()));
        bytes += s;
        return *this;
    }
    std::string bytes;
};

// Header, class record, member values, array, end.
std::string ExpectedFile(const std::vector<int>& items, int capacity, int version,
                         std::optional<int> size = {}) {
    // The parts before the array have a fixed length, so the array record starts at offset 194 and
    // its first slot at 204. With the closing byte a file is 205 + 4 * capacity bytes long.
    Stream s;
    s.Byte(0).Int(1).Int(-1).Int(1).Int(0);
    s.Byte(4).Int(1).Str(
        "System.Collections.Generic.List`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    s.Int(3).Str("_items").Str("_size").Str("_version");
    s.Byte(7).Byte(0).Byte(0).Byte(8).Byte(8).Byte(8);
    // The size argument lets a test store an item count that disagrees with the items. Without it
    // the count is the real one.
    s.Byte(9).Int(2).Int(size.value_or(static_cast<int>(items.size()))).Int(version);
    s.Byte(15).Int(2).Int(capacity).Byte(8);
    // Slots past the last item are written as zero, so {7} with capacity 4 gives 7, 0, 0, 0.
    for (int i = 0; i < capacity; ++i)
        s.Int(i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)] : 0);
    s.Byte(11);
    return s.bytes;
}

class ProgressStoreTest : public ::testing::Test {
protected:
    // The list lives in static state that outlasts a test, so it is reset both before and after
    // each one.
    void SetUp() override {
        StaticManager::ResetToDefaults();
        log.SetEcho(false);
    }
    void TearDown() override { StaticManager::ResetToDefaults(); }
    std::string Path() const { return SaveSystem::Path(files); }
    // Makes a fresh saver for each win and finishes it before returning, so a test can read the
    // file straight afterwards. The ASSERT leaves only this helper: on a failed save the calling
    // test still goes on to its next line.
    void Win(int index) {
        StaticManager::goldenIndexes->Add(index);
        engine::FileSaver progress = SaveSystem::ProgressSaver(files);
        SaveSystem::SaveChallengeIndex(progress);
        ASSERT_TRUE(progress.Finish(log));
    }
    void Load() { SaveSystem::LoadChallengeIndex(files, log); }
    // The directory is walked in no particular order, so callers use only the number of names.
    std::vector<std::string> Backups() const {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".corrupt-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }

    // Has to stay above files, which is built from this path: members are initialised in the order
    // they are declared.
    testing_support::TempDir dir;
    Files files{dir.path()};
    Log log;
};

TEST_F(ProgressStoreTest, TheFileAfterOneFourFiveAndRepeatedWinsHoldsExactlyTheseBytes) {
    Load();
    ASSERT_NE(StaticManager::goldenIndexes, nullptr);
    EXPECT_EQ(StaticManager::goldenIndexes->Count(), 0);
    EXPECT_FALSE(files.Exists(Path())) << "loading without a file creates none";

    // The first win allocates four slots and counts as one modification. That gives 205 + 4 * 4 =
    // 221 bytes, though only one slot is in use.
    Win(7);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({7}, 4, 1));
    EXPECT_EQ(ReadAll(Path()).size(), 221u);
    Win(0);
    Win(35);
    Win(12);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({7, 0, 35, 12}, 4, 4));
    // The fifth item doesn't fit in four slots, so the capacity doubles to 8. A repeated index is
    // stored again, not merged with the earlier one.
    Win(12);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({7, 0, 35, 12, 12}, 8, 5));
    EXPECT_EQ(ReadAll(Path()).size(), 237u);
    // Four more wins make nine items, one more than eight slots hold, so the capacity doubles once
    // more to 16.
    for (int i = 0; i < 4; ++i) Win(3);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({7, 0, 35, 12, 12, 3, 3, 3, 3}, 16, 9));
    EXPECT_EQ(ReadAll(Path()).size(), 205u + 4 * 16);
}

TEST_F(ProgressStoreTest, AListSavedAndLoadedInANewRunKeepsItsOrderAndGrowsFromTheStoredCapacity) {
    // Written by the format's rules by something else: capacity 6, more modifications than items.
    WriteAll(Path(), ExpectedFile({5, 2, 5}, 6, 40));
    Load();
    GoldenIndexList& list = *StaticManager::goldenIndexes;
    EXPECT_EQ(list.items(), (std::vector<int>{5, 2, 5}));
    EXPECT_EQ(list.capacity(), 6);
    EXPECT_EQ(list.version(), 40);
    EXPECT_TRUE(list.Contains(2));
    EXPECT_FALSE(list.Contains(3));
    // Three wins fill the six stored slots exactly, so the capacity stays at 6 while the
    // modification count goes from 40 to 43. Only the seventh item forces growth, to 12: twice the
    // stored capacity, not the next step of 4, 8, 16.
    Win(9);
    Win(1);
    Win(4);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({5, 2, 5, 9, 1, 4}, 6, 43));
    Win(8);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({5, 2, 5, 9, 1, 4, 8}, 12, 44));
    EXPECT_TRUE(Backups().empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ProgressStoreTest, AModificationCountAtTheLimitStaysThereInsteadOfWrapping) {
    WriteAll(Path(), ExpectedFile({5}, 4, INT32_MAX));
    Load();
    EXPECT_EQ(StaticManager::goldenIndexes->version(), INT32_MAX);
    // The item must still be added and saved although its modification can't be counted any more.
    Win(6);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({5, 6}, 4, INT32_MAX));
}

TEST_F(ProgressStoreTest, ReadAcceptsAnyArrayAtLeastAsLongAsTheList) {
    for (int capacity : {0, 1, 3, 4, 100}) {
        SCOPED_TRACE(capacity);
        // At most three items are used, so capacities 0, 1 and 3 give a full array, while 4 and
        // 100 leave unused slots.
        std::vector<int> items(static_cast<std::size_t>(std::min(capacity, 3)), 17);
        std::string fault;
        auto list =
            progress_format::Read(ExpectedFile(items, capacity, static_cast<int>(items.size())), fault);
        ASSERT_TRUE(list) << fault;
        EXPECT_EQ(list->items(), items);
        EXPECT_EQ(list->capacity(), capacity);
    }
}

TEST_F(ProgressStoreTest, ADamagedFileIsKeptAsideLoggedOnceAndItsReadableIndexesKept) {
    const std::string good = ExpectedFile({1, 2}, 4, 2);
    std::string otherRoot = good;
    // The two names are equally long, so the type name is the only difference and every later
    // offset stays put.
    otherRoot.replace(otherRoot.find("Int32"), 5, "Int64");
    std::string wrongArrayType = good;
    // Offsets in the array record: its length at 199, its element type at 203.
    wrongArrayType[203] = 9;
    std::string hugeLength = good;
    // Overwrites the four length bytes with 2147483647 and leaves the four real slots behind them,
    // which is why 1 and 2 can still be read.
    hugeLength.replace(199, 4, Stream().Int(0x7fffffff).bytes);
    // Each fault is a piece of text the log line must contain. For the file cut inside the array,
    // 221 - 6 leaves 215 bytes: slots start at 204, so 11 bytes remain, which is two whole indexes
    // and three bytes of a third. Hence {1, 2} is kept.
    struct Case {
        const char* name;
        std::string bytes;
        const char* fault;
        // What a player keeps: the indexes that could be read whole and are challenges.
        std::vector<int> kept;
    } cases[] = {
        {"empty", "", "ends early", {}},
        {"truncated in the header", good.substr(0, 40), "ends early", {}},
        {"truncated in the array", good.substr(0, good.size() - 6), "", {1, 2}},
        {"another root type", otherRoot, "does not hold a list", {}},
        {"text", "{\"goldenIndexes\": [1, 2]}", "does not hold a list", {}},
        {"size larger than the array", ExpectedFile({1, 2}, 4, 2, 5), "item count 5", {}},
        {"negative size", ExpectedFile({1, 2}, 4, 2, -1 - 0x10000), "item count", {}},
        {"huge array length", hugeLength, "claims 2147483647 slots", {1, 2}},
        {"index above the catalogue", ExpectedFile({1, 36, 7}, 4, 3), "holds 36", {1, 7}},
        {"negative index", ExpectedFile({-3}, 4, 1), "holds -3", {}},
        {"no message end", good.substr(0, good.size() - 1), "ends early", {1, 2}},
        {"one byte after the end", good + "x", "past the end", {1, 2}},
        {"wrong element type", wrongArrayType, "32-bit", {}},
    };
    // Backups of earlier cases stay in the folder, so the n-th damaged file must get the suffix n.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        WriteAll(Path(), c.bytes);
        const std::size_t logged = log.entries().size();
        // A new run: nothing in memory before the load.
        StaticManager::goldenIndexes.reset();
        Load();
        ASSERT_NE(StaticManager::goldenIndexes, nullptr);
        EXPECT_EQ(StaticManager::goldenIndexes->items(), c.kept);
        // One damaged file gives one log line, which has to name both the fault and the backup.
        // The ASSERT also guards the call to back() below.
        ASSERT_EQ(log.entries().size(), logged + 1);
        const std::string& line = log.entries().back().message;
        EXPECT_NE(line.find(c.fault), std::string::npos) << line;
        const std::string backup = Path() + ".corrupt-" + std::to_string(n);
        EXPECT_NE(line.find(backup), std::string::npos) << line;
        EXPECT_EQ(ReadAll(backup), c.bytes) << "the damaged file is kept as it was";
        // The damaged file is moved away rather than copied, which leaves its name free for the
        // next save.
        EXPECT_FALSE(files.Exists(Path()));
        // The next win writes a sound file with what was kept and the win after it.
        Win(4);
        std::vector<int> after = c.kept;
        after.push_back(4);
        // Drops the list in memory, so the items compared below can only have come from the file.
        StaticManager::goldenIndexes.reset();
        Load();
        EXPECT_EQ(StaticManager::goldenIndexes->items(), after);
        std::filesystem::remove(Path());
    }
}

TEST_F(ProgressStoreTest, AFileThatCannotBeKeptAsideIsNeverSavedOver) {
    // Folders hold the first two backup names, so the damaged file goes to the third.
    const std::string damaged = ExpectedFile({3, 5}, 4, 2) + "x";
    // A name taken by a folder counts as used, just like one taken by a file.
    std::filesystem::create_directory(Path() + ".corrupt-1");
    std::filesystem::create_directory(Path() + ".corrupt-2");
    WriteAll(Path(), damaged);
    Load();
    EXPECT_EQ(ReadAll(Path() + ".corrupt-3"), damaged);
    EXPECT_EQ(StaticManager::goldenIndexes->items(), (std::vector<int>{3, 5}));
    // What could be read is saved again, as a sound file.
    Win(8);
    EXPECT_EQ(ReadAll(Path()), ExpectedFile({3, 5, 8}, 4, 3));

    // A file whose backup name cannot exist (too long a name) cannot be kept aside: it stays as
    // it is, the save fails, and the win waits in memory.
    std::filesystem::remove_all(dir.path() + "challenges.cricket.corrupt-1");
    // 250 characters are a valid file name on common file systems, but ".corrupt-1" adds 10 more
    // and passes their usual limit of 255. The name next to the link itself would be short enough,
    // so this case depends on the backup being named after the link's target.
    const std::string longTarget = dir.path() + std::string(250, 'p');
    // The sound file saved above has to go first, because create_symlink throws when the name
    // exists.
    std::filesystem::remove(Path());
    std::filesystem::create_symlink(longTarget, Path());
    WriteAll(longTarget, damaged);
    StaticManager::goldenIndexes.reset();
    Load();
    EXPECT_TRUE(log.Contains("could not be kept aside"));
    // The steps of Win are written out here because Win asserts that the save succeeds, and this
    // one must fail.
    StaticManager::goldenIndexes->Add(9);
    engine::FileSaver progress = SaveSystem::ProgressSaver(files);
    SaveSystem::SaveChallengeIndex(progress);
    EXPECT_FALSE(progress.Finish(log));
    EXPECT_EQ(ReadAll(longTarget), damaged);
    // The indexes rescued from the damaged file count as unsaved too, since no sound file holds
    // them yet.
    EXPECT_EQ(StaticManager::goldenIndexes->UnsavedWins(), (std::vector<int>{3, 5, 9}));
}

TEST_F(ProgressStoreTest, AnOversizedFileIsNotReadIntoMemory) {
    // 2 << 20 is 2097152 bytes. The log must give the length as the reason, so the file is turned
    // down before its content is looked at.
    WriteAll(Path(), std::string(2u << 20, '\0'));
    Load();
    EXPECT_EQ(StaticManager::goldenIndexes->Count(), 0);
    EXPECT_TRUE(log.Contains("bytes long"));
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(ProgressStoreTest, TheFileNameIsAppendedToTheDataPathString) {
    Files nested(dir.path() + "data/");
    EXPECT_EQ(SaveSystem::Path(nested), dir.path() + "data/challenges.cricket");
    // This test never calls Load, so the list has to be created before Add can be used.
    StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
    StaticManager::goldenIndexes->Add(2);
    // Win would save through the fixture's own files, so the saver is made for nested here. The
    // test doesn't create the data folder itself; the save has to work without it.
    engine::FileSaver progress = SaveSystem::ProgressSaver(nested);
    SaveSystem::SaveChallengeIndex(progress);
    ASSERT_TRUE(progress.Finish(log));
    EXPECT_EQ(ReadAll(dir.path() + "data/challenges.cricket"), ExpectedFile({2}, 4, 1));
    // Nothing but the file itself is left behind.
    std::vector<std::string> names;
    // A temporary file left over from the save would show up here as a second name.
    for (auto& e : std::filesystem::directory_iterator(dir.path() + "data/"))
        names.push_back(e.path().filename());
    EXPECT_EQ(names, std::vector<std::string>{"challenges.cricket"});
}

}  // namespace
