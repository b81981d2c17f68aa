// Whole quick matches in the real "Game" scene, played by the bot through the real input path.
#include "sim/quick_match_sim.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

// Plays one match and reports a failed run as a test failure at once. It then returns a default
// result rather than aborting, so a caller that indexes into the deliveries should assert their
// count first. Leaving `fastScale` empty passes an empty option on to the simulation.
QuickMatchResult Play(const std::string& bot, unsigned seed, const testing_support::TempDir& dir,
                      std::optional<float> fastScale = std::nullopt) {
    QuickMatchOptions o;
    o.bot = bot;
    o.seed = seed;
    o.dataDir = dir.path();
    o.fastScale = fastScale;
    std::string error;
    std::optional<QuickMatchResult> r = RunQuickMatch(o, error);
    EXPECT_TRUE(r.has_value()) << error;
    return r ? *r : QuickMatchResult{};
}

TEST(QuickMatchSimTest, PerfectBotWinsAndNeverBotLosesAtTheTenthOut) {
    testing_support::TempDir dir;
    QuickMatchResult perfect = Play("perfect", 1, dir);
    EXPECT_TRUE(perfect.won);
    EXPECT_GT(perfect.total, perfect.target);
    EXPECT_EQ(perfect.wickets, 0);
    // Every other scoreboard update asks for an interstitial, starting with the first.
    EXPECT_EQ(perfect.interstitialRequests, (perfect.balls + 1) / 2);
    for (const SimDelivery& d : perfect.deliveries) {
        EXPECT_EQ(d.zone, "Six");
        EXPECT_EQ(d.runs, 6);
    }

    QuickMatchResult never = Play("never", 1, dir);
    EXPECT_FALSE(never.won);
    EXPECT_EQ(never.total, 0);
    // The match lasts ten deliveries because each one is an out, yet the two counters below stop
    // at nine.
    EXPECT_EQ(never.deliveries.size(), 10u);
    // The tenth out ends the match without reaching the scoreboard.
    EXPECT_EQ(never.wickets, 9);
    EXPECT_EQ(never.balls, 9);
    // Overs are written as whole overs, a dot, then the balls left over: nine counted balls are
    // one over of six and three more.
    EXPECT_EQ(never.overs, "1.3");
}

TEST(QuickMatchSimTest, AimedBotScoresExactlyWhatItAimsFor) {
    testing_support::TempDir dir;
    QuickMatchResult r = Play("aim:1,2,3,4,6,late,early,none", 3, dir);
    // Runs and whether the batter is out, in the same order as the aims in the bot string. The two
    // lists must be changed together.
    const std::array<std::pair<int, bool>, 8> expected{
        {{1, false}, {2, false}, {3, false}, {4, false}, {6, false}, {0, true}, {0, true}, {0, true}}};
    // At least one full cycle must have been played, or the later aims would go unchecked without
    // any failure.
    ASSERT_GE(r.deliveries.size(), expected.size());
    for (size_t i = 0; i < r.deliveries.size(); ++i) {
        // The bot starts its list again when it runs out, so the expectation wraps too: delivery
        // 10 gives 10 % 8 = 2, the aim for three runs.
        const auto& want = expected[i % expected.size()];
        EXPECT_EQ(r.deliveries[i].runs, want.first) << "delivery " << i;
        EXPECT_EQ(r.deliveries[i].out, want.second) << "delivery " << i;
    }
}

TEST(QuickMatchSimTest, EveryDeliveryReportsOnceAndEveryMatchEnds) {
    testing_support::TempDir dir;
    struct Case {
        const char* bot;
        unsigned seed;
        std::optional<float> fastScale;
    };
    // Seeds, bots and time scales are mixed so that both endings and faster balls can come up. An
    // empty scale leaves the option unset.
    const Case cases[] = {{"random", 1, {}},
                          {"random", 2, 2.0f},
                          {"random", 5, {}},
                          {"aim:late,6", 4, 2.0f},
                          {"aim:early,none,1", 6, {}}};
    for (const Case& c : cases) {
        QuickMatchResult r = Play(c.bot, c.seed, dir, c.fastScale);
        SCOPED_TRACE(std::string(c.bot) + " seed " + std::to_string(c.seed));
        EXPECT_EQ(r.reports, static_cast<int>(r.deliveries.size()));
        // A lost match shows nine wickets, not ten, since the last out is never added to the
        // scoreboard.
        EXPECT_TRUE(r.won || r.wickets == 9);
        for (const SimDelivery& d : r.deliveries) {
            // An unhit ball always reaches the stumps, whatever the time scale.
            bool reachedStumps = false;
            for (auto& e : d.zoneEntries) reachedStumps |= e.first == "wickets";
            EXPECT_TRUE(reachedStumps);
        }
    }
}

TEST(QuickMatchSimTest, OneFastBallPerOverFromTheSecondDelivery) {
    testing_support::TempDir dir;
    QuickMatchResult r = Play("aim:1", 9, dir);
    // Twelve deliveries guarantee that the loop below checks two whole overs.
    ASSERT_GE(r.deliveries.size(), 12u);
    // Only complete overs are checked, as the match may end partway through one. With 14
    // deliveries the loop visits 0 and 6, and stops at 12 because 18 is past the end.
    for (size_t over = 0; over + 6 <= r.deliveries.size(); over += 6) {
        int fast = 0;
        // The first ball of an over must be at normal speed, so the fast one counted below has to
        // fall among the other five.
        EXPECT_FLOAT_EQ(r.deliveries[over].timeScale, 1.0f) << "over " << over / 6;
        for (size_t i = over; i < over + 6; ++i) fast += r.deliveries[i].timeScale > 1.0f;
        EXPECT_EQ(fast, 1) << "over " << over / 6;
    }
}

TEST(QuickMatchSimTest, SameSeedReplaysTheSameMatch) {
    testing_support::TempDir dir;
    // Both runs share one data directory, so this also requires that nothing the first match
    // leaves there changes the second.
    EXPECT_EQ(QuickMatchJson(Play("random", 11, dir)), QuickMatchJson(Play("random", 11, dir)));
    EXPECT_NE(QuickMatchJson(Play("random", 11, dir)), QuickMatchJson(Play("random", 12, dir)));
}

// Characters from the start of `line` to byte `pos`, counting a UTF-8 sequence once.
std::size_t ColumnOf(const std::string& line, std::size_t pos) {
    std::size_t column = 0;
    // UTF-8 continuation bytes have the bit pattern 10xxxxxx, so masking with 0xC0 leaves 0x80 and
    // they add nothing. With ë stored as two bytes, "Zoë" takes four bytes but counts as three
    // columns.
    for (std::size_t i = 0; i < pos; ++i) column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80;
    return column;
}

// The result is filled in by hand and no match is played, so the cell widths are known and chosen
// to strain the layout.
TEST(QuickMatchSimTest, TextReportSizesItsColumnsFromTheirContent) {
    QuickMatchResult r;
    r.team = "Bayside Comets";
    r.opponent = "Harbour Falcons";
    r.target = 75;
    // Long captions and names, a name with accents, and rows with empty cells. Fields: name,
    // runs (balls), strike rate, fours, sixes, dismissal, fall of wicket.
    r.scorecard = {
        {"Milo Fenwright", "10 (6)", "200.00", "1", "0", "Wicket hit by M.Del Vento", "21"},
        {"Bartholomew Featherstonehaugh", "7 (3)", "350.00", "0", "1", "Wicket hit by A.Beta", "7"},
        {"Zoë Ångström", "104 (61)", "170.49", "12", "3", "", ""},
        {"Silas Wren", "0 (0)", "0.00", "0", "0", "", ""},
    };
    const std::string text = QuickMatchText(r);
    // The dismissal is printed just before the runs, so a column too narrow for its longest
    // caption would join "Vento" to "10 (6)".
    EXPECT_EQ(text.find("Vento10"), std::string::npos) << text;

    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Two lines come before the header, then one line follows per batter: 3 + 4 = 7 here. The
    // assertion also keeps the `lines[2 + row]` lookups below in bounds.
    ASSERT_GE(lines.size(), 3 + r.scorecard.size()) << text;
    // Cells in report order; the header line comes first.
    std::vector<std::vector<std::string>> cells{{"Batter", "", "R (B)", "4s", "6s", "SR", "FoW"}};
    // The report order differs from the field order of the row: dismissal moves up behind the
    // name, and strike rate goes after the sixes.
    for (const SimScorecardRow& row : r.scorecard)
        cells.push_back(
            {row.name, row.outReason, row.runsBalls, row.fours, row.sixes, row.strikeRate, row.fallOfWicket});

    // Every non-empty cell of a column starts at the same character, after a space.
    std::vector<std::optional<std::size_t>> columnStart(cells[0].size());
    for (std::size_t row = 0; row < cells.size(); ++row) {
        const std::string& line = lines[2 + row];
        std::size_t from = 0;
        for (std::size_t col = 0; col < cells[row].size(); ++col) {
            const std::string& cell = cells[row][col];
            // An empty cell has no text to locate. The header's own dismissal cell is empty, so
            // that column's start is set by the first batter who has a dismissal.
            if (cell.empty()) continue;
            // Searching from the end of the previous cell keeps short values from matching too
            // early: the "1" for Milo's fours would otherwise be found inside "10 (6)".
            std::size_t pos = line.find(cell, from);
            ASSERT_NE(pos, std::string::npos) << "\"" << cell << "\" in: " << line;
            if (pos > 0) {
                EXPECT_EQ(line[pos - 1], ' ') << "\"" << cell << "\" runs into its neighbour: " << line;
            }
            // Alignment is compared in characters, because a byte offset would shift every cell
            // that follows an accented name.
            const std::size_t column = ColumnOf(line, pos);
            // The first non-empty cell fixes where its column starts, and each later row is held
            // to it.
            if (!columnStart[col]) columnStart[col] = column;
            EXPECT_EQ(column, *columnStart[col]) << "\"" << cell << "\" out of its column: " << line;
            from = pos + cell.size();
        }
        // Rows that end in empty cells, like those of the two batters without a dismissal, must
        // not be padded out with spaces.
        EXPECT_NE(line.back(), ' ') << line;
    }
}

// Runs the command; returns its exit code and fills `out` with what it printed.
int RunCommand(const std::string& args, std::string& out, const std::string& env = "") {
    // The shell parses this string, so `args` may carry redirections, and `env` must end with a
    // space to stay apart from the program's path. The pipe carries standard output only, unless
    // the caller adds `2>&1`.
    std::string cmd = env + CRICKET_BINARY + " " + args;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    // Output is appended to `out` without clearing it, so each call needs its own empty string.
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
    // `pclose` waits for the command and returns a wait status, from which the exit code has to be
    // extracted.
    return WEXITSTATUS(pclose(pipe));
}

TEST(CricketCommandTest, JsonReportOfAPerfectMatch) {
    testing_support::TempDir dir;
    std::string out;
    ASSERT_EQ(RunCommand("sim quick --seed 1 --bot perfect --json --data-dir " + dir.path(), out), 0);
    // Parsing the whole output means that a stray line printed around the report would fail the
    // test.
    nlohmann::json j = nlohmann::json::parse(out);
    EXPECT_EQ(j["mode"], "quick");
    EXPECT_EQ(j["team"], "Bayside Comets");
    EXPECT_EQ(j["result"], "won");
    EXPECT_GT(j["total"].get<int>(), j["target"].get<int>());
    EXPECT_EQ(j["reports"].get<size_t>(), j["deliveries"].size());
    const auto& first = j["deliveries"][0];
    EXPECT_EQ(first["zone"], "Six");
    EXPECT_TRUE(first["pressMs"].is_number());
    EXPECT_EQ(first["zoneEntries"][0][0], "Point1");

    std::string text;
    ASSERT_EQ(RunCommand("sim quick --seed 1 --bot perfect --data-dir " + dir.path(), text), 0);
    EXPECT_NE(text.find("Won"), std::string::npos) << text;
}

TEST(CricketCommandTest, BadOptionsGetOneShortLineAndExitCodeTwo) {
    struct Case {
        std::string args;
        std::string says;  // what the line must tell the player
    };
    // Derived from the limit itself, so the case stays just over the cap if the constant changes.
    const std::string overCap = std::to_string(kMaxFastScale + 0.01f);
    const Case cases[] = {
        {"sim quick --seed x", "\"x\" is not a number"},
        {"sim quick --seed -1", "-1 is out of range"},
        {"sim quick --seed 1.5", "not a whole number"},
        {"sim quick --seed 4294967296", "out of range"},
        {"sim quick --fast-scale 0", "out of range"},
        {"sim quick --fast-scale nan", "nan is not a finite number"},
        {"sim quick --fast-scale inf", "not a finite number"},
        {"sim quick --fast-scale fast", "\"fast\" is not a number"},
        {"sim quick --fast-scale " + overCap, "out of range"},
        {"sim quick --bot aim:5", "aim"},
        {"sim quick --colour red", "colour"},
        {"sim quick --bot wild", "wild"},
        {"sim practice --bot purple", "purple"},
        {"sim practice --balls 0", "--balls: 0 is out of range"},
        {"sim practice --seed -1", "-1 is out of range"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(RunCommand(c.args + " 2>&1", out), 2) << c.args << ": " << out;
        size_t lines = 0;
        // Counting newlines checks both that there is a single line and that it is terminated; a
        // message without its newline would count as zero.
        for (char ch : out) lines += ch == '\n';
        EXPECT_EQ(lines, 1u) << c.args << ": " << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << c.args << ": " << out;
        EXPECT_LE(out.size(), 160u) << c.args << ": " << out;
    }
}


// The headless program starts and plays with every window library the loader could find replaced
// by a file that is no library: it never asks for one. The windowed program, which does, is
// refused the same way, so the broken libraries really are what the loader sees first.
TEST(CricketCommandTest, SimAndHelpRunWithTheWindowLibrariesHidden) {
    testing_support::TempDir hidden;
    for (const char* name : {"libSDL2-2.0.so.0", "libGL.so.1", "libGLX.so.0", "libEGL.so.1", "libOpenGL.so.0",
                             "libX11.so.6", "libxcb.so.1", "libwayland-client.so.0", "libasound.so.2",
                             "libpulse.so.0", "libdrm.so.2", "libgbm.so.1"})
        std::ofstream(hidden.path() + name) << "not a library\n";
    // The loader searches this directory before the system's default ones. The trailing space
    // separates the assignment from the command that follows it.
    const std::string env = "LD_LIBRARY_PATH=" + hidden.path() + " ";
    testing_support::TempDir data;
    const std::string match = " sim quick --seed 7 --bot random --json --data-dir " + data.path();

    EXPECT_NE(std::system((env + CRICKET_WINDOW_BINARY " --help >/dev/null 2>&1").c_str()), 0);
    std::string seen, played, help;
    // The reference run uses the normal environment. The later run merges its error output, so
    // even a loader warning there would break the final comparison.
    ASSERT_EQ(RunCommand(match, seen), 0);
    EXPECT_EQ(RunCommand("--help", help, env), 0) << help;
    EXPECT_NE(help.find("sim"), std::string::npos) << help;
    ASSERT_EQ(RunCommand(match + " 2>&1", played, env), 0) << played;
    EXPECT_EQ(played, seen);
}

}  // namespace
