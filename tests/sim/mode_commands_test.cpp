// The `sim challenge` and `sim menu` commands as a player's runs through them would go: wins and
// losses as the challenge rules say, the stored progress opening and starring challenges, the
// ball stock refilling on the set clock, damaged saves, and bad options.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "test_support.h"

namespace {

// Runs the built game binary as a child process and judges it by its exit code, its output and the
// files it leaves behind. Cricket runs one command line, Json adds the JSON switch and parses the
// report, and the fixture's helpers add the test's data directory. Since successive runs in a test
// share that directory, each one starts from the saves of the one before, and the order of the
// calls is part of what is tested.
struct CommandRun {
    // Stays -1 when the pipe cannot be opened, a value that no exit status, 0 to 255, can equal.
    int code = -1;
    std::string out;
};

// The shell runs the command, so `args` may carry redirections. Only standard output is captured
// unless the caller redirects standard error into it. Nothing is quoted, so an argument with
// spaces would be split.
CommandRun Cricket(const std::string& args) {
    CommandRun r;
    std::string cmd = std::string(CRICKET_BINARY) + " " + args;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) r.out.append(buf, n);
    // Called only after the output has been read to its end, so the child is never left blocked on
    // a full pipe while pclose waits for it.
    r.code = WEXITSTATUS(pclose(pipe));
    return r;
}

nlohmann::json Json(const std::string& args) {
    CommandRun r = Cricket(args + " --json");
    EXPECT_EQ(r.code, 0) << args << ": " << r.out;
    // With exceptions off, malformed output gives a discarded value instead of a throw, so callers
    // can test for an object first.
    return nlohmann::json::parse(r.out, nullptr, false);
}

std::vector<int> Ints(const nlohmann::json& j) { return j.get<std::vector<int>>(); }

// Both ends are included: Range(0, 17) holds 18 numbers.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

class ModeCommandsTest : public ::testing::Test {
protected:
    // The seed is fixed, so the bot's choice is what varies between runs.
    nlohmann::json Challenge(int index, const std::string& bot) {
        return Json("sim challenge --index " + std::to_string(index) + " --seed 3 --bot " + bot +
                    " --data-dir " + dir.path());
    }
    nlohmann::json Menu(const std::string& now, const std::string& extra = "") {
        return Json("sim menu --data-dir " + dir.path() + " --now " + now + " " + extra);
    }
    // File names are appended to the path directly, so it has to end with a separator.
    testing_support::TempDir dir;
};

TEST_F(ModeCommandsTest, ChallengesAreWonAndLostAsTheirRulesSay) {
    struct Case {
        int index;
        const char* bot;
        const char* result;
    } cases[] = {
        {13, "aim:6,1", "won"},  // "Hit 6 in first ball."
        {13, "aim:4,6", "lost"},
        {31, "aim:6,late", "lost"},      // the same without any out: outs fell after the six
        {3, "aim:6", "won"},             // more than 30 runs
        {0, "aim:4,4,4,4,1,1", "lost"},  // three 4s wanted, four hit
        {12, "aim:2,2,1,1,1,1", "won"},  // two 2s and singles
    };
    // Mirrors the stored progress: the cases share one data directory, so each report must list
    // the wins so far in the order they came, here 13, 3, 12.
    std::vector<int> wins;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + " " + c.bot);
        nlohmann::json j = Challenge(c.index, c.bot);
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["mode"], "challenge");
        EXPECT_EQ(j["index"], c.index);
        EXPECT_EQ(j["result"], c.result);
        std::vector<int> balls = Ints(j["balls"]);
        ASSERT_EQ(balls.size(), 6u);
        ASSERT_EQ(j["deliveries"].size(), 6u);
        int total = 0, outs = 0;
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(j["deliveries"][i]["runs"], balls[i]);
            // A ball without runs has to be reported as an out, so the outs can be counted from
            // the zeros.
            EXPECT_EQ(j["deliveries"][i]["out"], balls[i] == 0);
            total += balls[i];
            outs += balls[i] == 0;
        }
        EXPECT_EQ(j["totalRun"], total);
        EXPECT_EQ(j["outs"], outs);
        if (std::string(c.result) == "won") wins.push_back(c.index);
        EXPECT_EQ(Ints(j["goldenIndexes"]), wins);
        EXPECT_EQ(j["progressFile"], dir.path() + "challenges.cricket");
    }
    // An exact size pins the file's layout: 221 bytes with three completions, 237 with five.
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "challenges.cricket"), 221u);
    // A repeated win stores the index again; the fifth completion grows the file.
    Challenge(13, "aim:6");
    nlohmann::json j = Challenge(13, "aim:6");
    EXPECT_EQ(Ints(j["goldenIndexes"]), (std::vector<int>{13, 3, 12, 13, 13}));
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "challenges.cricket"), 237u);

    // The menu opens one more challenge per completion and stars the completed ones.
    nlohmann::json menu = Menu("2026-12-23T10:00");
    // Repeats count towards opening: 18 + 5 stored completions give 23 open challenges, indexes 0
    // to 22. The stars below list each completed index once, in ascending order.
    EXPECT_EQ(Ints(menu["openChallenges"]), Range(0, 22));
    EXPECT_EQ(Ints(menu["starredChallenges"]), (std::vector<int>{3, 12, 13}));
}

TEST_F(ModeCommandsTest, TheBallStockRefillsOnTheSetWallClock) {
    const std::int64_t start = *engine::WallClock::ParseLocalTime("2026-12-23T10:00:00");
    nlohmann::json j = Menu("2026-12-23T10:00:00");
    EXPECT_EQ(j["ballCount"], 10);
    EXPECT_EQ(j["lastBallUse"], start);
    EXPECT_EQ(j["gold"], 500);
    EXPECT_EQ(j["music"], 1.0);
    EXPECT_EQ(j["sound"], 1.0);
    EXPECT_EQ(j["quality"], 0);
    EXPECT_EQ(Ints(j["openChallenges"]), Range(0, 17));
    EXPECT_TRUE(j["starredChallenges"].empty());

    j = Menu("2026-12-23T10:00:00", "--use-ball 6");
    EXPECT_EQ(j["ballCount"], 4);
    // The clock moves on while the command runs, so the last use falls within the first second
    // rather than exactly on the start.
    const std::int64_t used = j["lastBallUse"];
    EXPECT_GE(used, start);
    EXPECT_LT(used, start + engine::WallClock::kTicksPerSecond);

    // 3 min 50 s later: three balls, and the clock restarts at the check.
    j = Menu("2026-12-23T10:03:50");
    // 230 s hold three whole minutes, so 4 + 3 = 7. The 50 s left over are lost because the time
    // is reset to the check.
    EXPECT_EQ(j["ballCount"], 7);
    EXPECT_EQ(j["lastBallUse"], *engine::WallClock::ParseLocalTime("2026-12-23T10:03:50"));
    // 40 s after that: nothing changes.
    j = Menu("2026-12-23T10:04:30");
    // Had those 50 s been kept, they would make 90 s with these 40 and yield a ball.
    EXPECT_EQ(j["ballCount"], 7);
    EXPECT_EQ(j["lastBallUse"], *engine::WallClock::ParseLocalTime("2026-12-23T10:03:50"));
    // A clock set back an hour refills nothing.
    j = Menu("2026-12-23T09:04:30");
    EXPECT_EQ(j["ballCount"], 7);
    // Five minutes on: capped at 10.
    j = Menu("2026-12-23T10:08:50");
    // 7 + 5 would be 12, but the stock stops at 10.
    EXPECT_EQ(j["ballCount"], 10);

    // With the menu left open, the check every 300 s refills while it runs.
    j = Menu("2026-12-23T11:00:00", "--use-ball 9");
    EXPECT_EQ(j["ballCount"], 1);
    // Opening 30 s after the last use refills nothing. By the check at 300 s about 330 s have
    // passed, which is five whole minutes, so 1 + 5 = 6. Running 301 s makes sure that check is
    // reached.
    j = Menu("2026-12-23T11:00:30", "--seconds 301");
    EXPECT_EQ(j["ballCount"], 6);
}

TEST_F(ModeCommandsTest, DamagedSavesNeverStopTheGameFromStarting) {
    {
        // The explicit length of 12 keeps the zero bytes; without it the string would end at the
        // first one and the file would be empty.
        std::ofstream(dir.path() + "challenges.cricket", std::ios::binary)
            << std::string("\0\1\0\0\0garbage", 12);
        // Cut off in the middle of a value, as an interrupted write might leave it.
        std::ofstream(dir.path() + "prefs.json") << "{\"version\": 1, \"values\": {\"BallCount\": ";
    }
    CommandRun r =
        Cricket("sim menu --json --now 2026-12-23T10:00 --data-dir " + dir.path() + " 2>/dev/null");
    ASSERT_EQ(r.code, 0) << r.out;
    nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["ballCount"], 10);
    EXPECT_EQ(Ints(j["openChallenges"]), Range(0, 17));
    // Damaged files are kept under a new name rather than overwritten.
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "challenges.cricket.corrupt-1"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "prefs.json.corrupt-1"));
    // The warnings reach the player, one line each.
    CommandRun warned =
        Cricket("sim menu --now 2026-12-23T10:00 --data-dir " + dir.path() + " 2>&1 >/dev/null");
    // The earlier run already set the damaged files aside, so this second start has nothing to
    // warn about.
    EXPECT_EQ(warned.out, "");
    std::ofstream(dir.path() + "challenges.cricket") << "not a list";
    // The order of the redirections matters: standard error is pointed at the pipe first, then
    // standard output is discarded, so `out` holds only the warnings.
    warned = Cricket("sim challenge --index 5 --bot never --data-dir " + dir.path() + " 2>&1 >/dev/null");
    EXPECT_EQ(warned.code, 0);
    EXPECT_NE(warned.out.find("challenges.cricket is damaged"), std::string::npos) << warned.out;
}

TEST_F(ModeCommandsTest, ARunThatCannotStoreWhatItChangedSaysSoAndExitsWithThree) {
    // A folder where each file belongs: neither save can replace it, as with a full disk.
    struct Case {
        const char* blocked;
        std::string args;
    } cases[] = {
        {"challenges.cricket", "sim challenge --index 13 --seed 3 --bot aim:6,1"},
        {"prefs.json", "sim menu --now 2026-12-23T10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        testing_support::TempDir data;
        CommandRun fine = Cricket(c.args + " --json --data-dir " + data.path() + " 2>/dev/null");
        EXPECT_EQ(fine.code, 0);
        EXPECT_EQ(nlohmann::json::parse(fine.out)["saved"], true);
        std::filesystem::remove(data.path() + c.blocked);
        std::filesystem::create_directories(data.path() + c.blocked + "/keep");
        CommandRun failed = Cricket(c.args + " --json --data-dir " + data.path() + " 2>/dev/null");
        EXPECT_EQ(failed.code, 3) << failed.out;
        EXPECT_EQ(nlohmann::json::parse(failed.out)["saved"], false);
        CommandRun told = Cricket(c.args + " --data-dir " + data.path() + " 2>&1 >/dev/null");
        EXPECT_NE(told.out.find("could not save"), std::string::npos) << told.out;
        EXPECT_NE(told.out.find("not everything this run changed could be saved"), std::string::npos) << told.out;
    }
}

TEST_F(ModeCommandsTest, BadOptionsGetOneLineNamingThemAndExitCodeTwo) {
    std::ofstream(dir.path() + "a-file") << "x";
    struct Case {
        std::string args;
        const char* named;
    } cases[] = {
        {"sim challenge --index 36", "--index"},
        {"sim challenge --index -1", "--index"},
        {"sim challenge --index x", "--index"},
        {"sim challenge", "--index"},
        {"sim challenge --index 2 --bot wild", "wild"},
        {"sim challenge --index 2 --data-dir " + dir.path() + "missing/deeper", "missing"},
        {"sim menu --data-dir " + dir.path() + "a-file", "a-file"},
        {"sim menu --now 2026-02-30T10:00", "2026-02-30T10:00"},
        {"sim menu --now tomorrow", "tomorrow"},
        {"sim menu --use-ball -2", "--use-ball"},
        {"sim menu --seconds -1", "--seconds"},
        {"sim menu --seconds nan", "--seconds: nan is not a finite number"},
        {"sim challenge --index 2 --seed -1", "--seed: -1 is out of range"},
        {"sim menu --colour red", "--colour"},
        // Every command refuses a data folder it cannot use in the same way, before it starts.
        {"sim quick --data-dir " + dir.path() + "a-file", "a-file is a file"},
        {"sim practice --data-dir " + dir.path() + "a-file", "a-file is a file"},
        {"--screenshot " + dir.path() + "s.png --data-dir " + dir.path() + "a-file", "a-file is a file"},
        {"--data-dir " + dir.path() + "a-file", "a-file is a file"},
        {"sim quick --data-dir ''", "--data-dir: the data directory is empty"},
        {"sim challenge --index 2 --data-dir ''", "--data-dir: the data directory is empty"},
        {"sim quick --data-dir " + dir.path() + std::string(10240, 'n'), "too long"},
        {"sim menu --data-dir " + dir.path() + std::string(10240, 'n'), "too long"},
        // A size is digits, x, digits, each in range, and nothing else.
        {"--screenshot " + dir.path() + "s.png --size 4294967360x720", "4294967360x720"},
        {"--screenshot " + dir.path() + "s.png --size 1280x720junk", "1280x720junk"},
        // A screenshot's file and presses are checked before the run.
        {"--screenshot " + dir.path() + "missing/s.png", "missing does not exist"},
        {"--screenshot " + dir.path() + " --frames 1", "is a folder"},
        {"--screenshot " + dir.path() + "s.png --press Canvas/NoSuchButton", "Canvas/NoSuchButton"},
    };
    for (const Case& c : cases) {
        CommandRun r = Cricket(c.args + " 2>&1");
        EXPECT_EQ(r.code, 2) << c.args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << c.args << ": " << r.out;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() + "s.png")) << "a refused screenshot wrote its file";
    // The stated lower bound of the fast ball's scale is itself allowed.
    EXPECT_EQ(Cricket("sim quick --seed 1 --bot never --fast-scale 0.1 --data-dir " + dir.path() + " >/dev/null 2>&1").code, 0);
    if (geteuid() != 0) {
        std::filesystem::create_directory(dir.path() + "locked");
        std::filesystem::permissions(dir.path() + "locked",
                                     std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        CommandRun r = Cricket("sim menu --data-dir " + dir.path() + "locked 2>&1");
        EXPECT_EQ(r.code, 2) << r.out;
        std::filesystem::permissions(dir.path() + "locked", std::filesystem::perms::owner_all);
    }
}

}  // namespace
