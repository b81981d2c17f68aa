// The preference file: values survive a restart, saves are atomic, damage never loses data.
#include "platform/prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "test_support.h"

using namespace engine;
using testing_support::FileNames;
using testing_support::ReadAll;
using testing_support::WriteAll;

namespace {

// Each test gets a fixture with a directory of its own. A restart is played by destroying the app
// from Launch() and launching again on the same directory, so the file is the link between the two
// runs.
class PrefsTest : public ::testing::Test {
protected:
    // The caller owns the app, and destroying it is a shutdown that saves. Let the old app go
    // before launching the next one, or the new run reads the file before the old one has written
    // it.
    std::unique_ptr<HeadlessApp> Launch() {
        auto app = std::make_unique<HeadlessApp>(testing_support::QuietConfig(dir.path(), 1));
        app->RegisterScene("Empty", [](Scene&) {});
        app->LoadScene("Empty");
        return app;
    }
    // The name is appended without a separator, so dir.path() has to end in a slash.
    std::string PrefsPath() const { return dir.path() + "prefs.json"; }

    // As a member it outlives the apps held by the test bodies, so the save at shutdown still
    // finds its directory.
    testing_support::TempDir dir;
};

TEST_F(PrefsTest, ValuesSurviveARestartWithTheirTypes) {
    {
        auto app = Launch();
        Prefs& prefs = *app->context().prefs;
        EXPECT_FALSE(prefs.HasKey("BallCount"));
        EXPECT_EQ(prefs.GetInt("BallCount", 10), 10);
        prefs.SetInt("BallCount", 7);
        prefs.SetFloat("Volume", 2.0f);
        // 0.1 has no exact binary form, and the reload compares with EXPECT_EQ, so the number in
        // the file must carry enough digits to give back the very same float.
        prefs.SetFloat("Sensitivity", 0.1f);
        // The quotes need escaping in JSON and the last character takes two bytes in UTF-8; both
        // must come back unchanged.
        prefs.SetString("Team", "Lions \"2\" \xC3\xA9");
        prefs.SetInt("Doomed", 1);
        prefs.DeleteKey("Doomed");
        // Shutting down writes them.
    }
    auto app = Launch();
    Prefs& prefs = *app->context().prefs;
    EXPECT_TRUE(prefs.HasKey("BallCount"));
    EXPECT_EQ(prefs.GetInt("BallCount", 10), 7);
    EXPECT_EQ(prefs.GetFloat("Volume", -1.0f), 2.0f);
    EXPECT_EQ(prefs.GetFloat("Sensitivity"), 0.1f);
    EXPECT_EQ(prefs.GetString("Team"), "Lions \"2\" \xC3\xA9");
    EXPECT_FALSE(prefs.HasKey("Doomed"));
    // A whole float stays a float, and asking for another type gives the default.
    EXPECT_EQ(prefs.GetInt("Volume", -1), -1);
    EXPECT_EQ(prefs.GetFloat("BallCount", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("BallCount", "none"), "none");
    EXPECT_FALSE(app->engine().log().Contains("prefs"));
}

// Each round sets a value, shows that frames in play leave the file alone, then brings about one
// quiet moment and looks for the value on disk. A second pass through the same moment, with
// nothing changed, must not write.
TEST_F(PrefsTest, ChangesReachTheDiskAtQuietMomentsAndNeverInAFrameInPlay) {
    struct Case {
        const char* point;
        std::function<void(HeadlessApp&)> reach;
        bool restarts;     // the app is gone afterwards
        bool engineWaits;  // the file is on disk when the moment is over, not only handed over
    };
    const Case cases[] = {
        {"an explicit save", [](HeadlessApp& app) { app.context().prefs->Save(); }, false, false},
        {"a frame that ends frozen, as between deliveries",
         [](HeadlessApp& app) {
             app.engine().time().SetTimeScale(0.0f);
             app.Step();
             app.engine().time().SetTimeScale(1.0f);
         },
         false, false},
        {"a scene change",
         [](HeadlessApp& app) {
             app.context().scenes->LoadScene("Empty");
             app.Step();
         },
         false, true},
        {"shutdown", [](HeadlessApp&) {}, true, true},
    };
    // Raised before each use, so the four cases store 101 to 104 and a value left by an earlier
    // case cannot pass for a new one.
    int gold = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        auto app = Launch();
        Prefs& prefs = *app->context().prefs;
        // What the background writer was handed is on disk afterwards.
        auto written = [&] { ASSERT_TRUE(app->engine().files().WaitForSaves(Files::kSaveWaitSeconds)); };
        app->Step(3);
        // A marker on disk shows whether anything rewrote the file. It is a preference file, as a
        // save merges with what is on disk (anything else there is damage, kept aside).
        const std::string marker = R"({"version": 1, "values": {"Marker": {"int": 1}}})";
        WriteAll(PrefsPath(), marker);
        prefs.SetInt("Gold", ++gold);
        app->Step(5);
        // Waiting first matters: a save wrongly handed over during play might otherwise still be
        // under way, and the marker would seem untouched.
        written();
        EXPECT_EQ(ReadAll(PrefsPath()), marker) << "a frame in play saved the file";
        c.reach(*app);
        // For shutdown the reach function is empty, and this destruction is the moment itself.
        if (c.restarts) app.reset();
        // A scene change is deliberately not waited for here. The read below then proves that the
        // engine had the file on disk by the end of the step.
        if (app && !c.engineWaits) written();
        std::string text = ReadAll(PrefsPath());
        ASSERT_NE(text, marker);
        EXPECT_EQ(nlohmann::json::parse(text)["values"]["Gold"]["int"], gold);
        EXPECT_EQ(nlohmann::json::parse(text)["values"]["Marker"]["int"], 1) << "a key this run never set is kept";
        // A leftover temporary file or a backup of the marker would show up here as a second name.
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
        if (!app) continue;
        // With nothing new to write, the same moment leaves the file alone.
        WriteAll(PrefsPath(), marker);
        // Setting the value already held is no change. The marker on disk has no Gold at all, so
        // this also shows that the store judges by what it holds and not by the file.
        prefs.SetInt("Gold", gold);
        c.reach(*app);
        written();
        EXPECT_EQ(ReadAll(PrefsPath()), marker);
        std::filesystem::remove(PrefsPath());
    }
}

// Each round saves 0.5, makes saving impossible, sets 0.25 and lets several quiet moments fail.
// Once the fault is cleared, the waiting value must get to disk without another call to a setter.
TEST_F(PrefsTest, AFailedSaveIsTriedAgainUntilTheValueIsOnDisk) {
    // A subdirectory is used so that a fault can replace or lock the whole data directory without
    // touching the fixture's own.
    const std::string data = dir.path() + "data/";
    const std::string path = data + "prefs.json";
    namespace fs = std::filesystem;
    struct Case {
        const char* fault;
        std::function<void()> make, clear;
        // True where the fault leaves the old file in place. The other two faults delete it
        // themselves, so there is nothing to compare.
        bool keepsOldFile;
    };
    std::vector<Case> cases = {
        // No save can replace a folder.
        {"a folder where the file belongs",
         [&] {
             // A directory cannot be created under a name that a file still holds, so the saved
             // file goes first.
             fs::remove(path);
             fs::create_directory(path);
         },
         [&] { fs::remove(path); }, false},
        {"the data directory replaced by a file",
         [&] {
             fs::remove_all(data);
             WriteAll(dir.path() + "data", "not a folder");
         },
         [&] { fs::remove(dir.path() + "data"); }, false},
    };
    // The owner of a folder may write in it whatever its mode says.
    if (geteuid() != 0)
        cases.push_back({"a read-only data directory",
                         [&] { fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec); },
                         [&] { fs::permissions(data, fs::perms::owner_all); }, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        fs::remove_all(data);
        HeadlessApp app(testing_support::QuietConfig(data, 1));
        app.RegisterScene("Empty", [](Scene&) {});
        app.LoadScene("Empty");
        PrefsStore& prefs = app.engine().prefs();
        prefs.SetFloat("Music", 0.5f);
        // The file is read right after this without a wait, so Finish() has to leave 0.5 on disk
        // before it returns.
        prefs.Finish();
        const std::string before = ReadAll(path);
        c.make();
        prefs.SetFloat("Music", 0.25f);
        // Each quiet moment is given the time to finish its save.
        auto frozenFrame = [&] {
            app.engine().time().SetTimeScale(0.0f);
            app.Step();
            // This is expected to be true while the saves are failing too: it tells that none is
            // pending, not that they succeeded.
            ASSERT_TRUE(app.engine().files().WaitForSaves(Files::kSaveWaitSeconds));
        };
        for (int i = 0; i < 5; ++i) frozenFrame();
        int errors = 0;
        for (const LogEntry& e : app.engine().log().entries()) errors += e.level == LogLevel::Error;
        // Five quiet moments fail, yet the log gets one error, so a lasting fault does not fill it
        // with repeats.
        EXPECT_EQ(errors, 1);
        EXPECT_TRUE(prefs.dirty()) << "a value not on disk counts as saved";
        if (c.keepsOldFile) {
            EXPECT_EQ(ReadAll(path), before);
        }
        // The fault passes; no further change is needed for the value to be written, and the
        // quiet moment after that tells the log.
        c.clear();
        // After the fault that replaced the data directory, clearing removes the file but does not
        // bring the directory back, so this save has to create it again.
        frozenFrame();
        std::string text = ReadAll(path);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(nlohmann::json::parse(text)["values"]["Music"]["float"], 0.25f);
        // The save ran in the background, and its success is taken in at this later frame. That is
        // why dirty() is checked after it and not before.
        frozenFrame();
        EXPECT_TRUE(app.engine().log().Contains("prefs: saved " + path + " after all"));
        EXPECT_FALSE(prefs.dirty());
        EXPECT_EQ(FileNames(data), std::vector<std::string>{"prefs.json"});
    }
}

// Bad values are caught in the setters, with one log message each, so that saving still works and
// the good values beside them reach the next run.
TEST_F(PrefsTest, ValuesJsonCannotHoldNeverSpoilTheFile) {
    {
        auto app = Launch();
        Prefs& prefs = *app->context().prefs;
        prefs.SetInt("Money", 900);
        // Music has an earlier value that a refusal must keep, while Sound has none and must stay
        // absent.
        prefs.SetFloat("Music", 0.5f);
        struct Case {
            const char* what;
            std::function<void(Prefs&)> set;
            const char* logged;
        };
        const Case cases[] = {
            {"infinity", [](Prefs& p) { p.SetFloat("Music", std::numeric_limits<float>::infinity()); },
             "finite"},
            {"minus infinity", [](Prefs& p) { p.SetFloat("Sound", -std::numeric_limits<float>::infinity()); },
             "finite"},
            {"NaN", [](Prefs& p) { p.SetFloat("Music", std::nanf("")); }, "finite"},
            {"a string that is not UTF-8", [](Prefs& p) { p.SetString("Team", "Li\xffons\xc3"); }, "UTF-8"},
            {"a key that is not UTF-8", [](Prefs& p) { p.SetInt("Bad\xfe", 3); }, "UTF-8"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            size_t before = app->engine().log().entries().size();
            c.set(prefs);
            const auto& entries = app->engine().log().entries();
            // An ASSERT, because the next line takes the last entry and needs it to be the one
            // this call logged.
            ASSERT_EQ(entries.size(), before + 1);
            EXPECT_NE(entries.back().message.find(c.logged), std::string::npos) << entries.back().message;
            // The JSON library throws by default when it writes a string that is not UTF-8, so a
            // bad string or key let through by a setter would surface here.
            EXPECT_NO_THROW(prefs.Save());
        }
        // Refused numbers leave the value as it was; the string keeps its good characters.
        EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
        EXPECT_FALSE(prefs.HasKey("Sound"));
        EXPECT_EQ(prefs.GetString("Team"), "Li\xEF\xBF\xBDons\xEF\xBF\xBD");
    }
    auto app = Launch();
    Prefs& prefs = *app->context().prefs;
    EXPECT_EQ(prefs.GetInt("Money"), 900);
    EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
    EXPECT_EQ(prefs.GetString("Team"), "Li\xEF\xBF\xBDons\xEF\xBF\xBD");
    EXPECT_FALSE(app->engine().log().Contains("prefs"));
}

// The edges of well-formed UTF-8: the last code points of each length are kept as they are;
// overlong forms, surrogates, code points past U+10FFFF and cut-off sequences are replaced.
TEST_F(PrefsTest, StringsKeepEveryWellFormedCharacterAndLoseOnlyMalformedBytes) {
    // This is U+FFFD, the replacement character, in UTF-8.
    const std::string kBad = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string set, stored;
    };
    // Replacement goes by the longest valid beginning. E6 97 could still have become a character,
    // so the pair gives one mark. A0 may not follow ED, nor 90 follow F4, so there each byte gets
    // its own: three and four marks. The overlong literal is split because a hex escape would
    // swallow the "b" after it.
    const Case cases[] = {
        {"two, three and four bytes", "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80", "Caf\xC3\xA9 \xE6\x97\xA5 \xF0\x9F\x98\x80"},
        {"the highest code points", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", "\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
        {"a NUL byte", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"an overlong slash", "a\xC0\xAF" "b", "a" + kBad + kBad + "b"},
        {"a surrogate", "a\xED\xA0\x80", "a" + kBad + kBad + kBad},
        {"past U+10FFFF", "\xF4\x90\x80\x80", kBad + kBad + kBad + kBad},
        {"a cut-off sequence at the end", "ab\xE6\x97", "ab" + kBad},
    };
    auto app = Launch();
    Prefs& prefs = *app->context().prefs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t logged = app->engine().log().entries().size();
        prefs.SetString("Name", c.set);
        EXPECT_EQ(prefs.GetString("Name"), c.stored);
        // One message for a string that had to be changed, none for one stored as given.
        EXPECT_EQ(app->engine().log().entries().size() - logged, c.set != c.stored ? 1u : 0u);
        // Emptied between cases, so a write that did nothing cannot pass on the previous case's
        // value.
        prefs.SetString("Name", "");
    }
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheGameStartsOnDefaults) {
    // In order: bytes that are no JSON, an object cut short, a top level that is an array, values
    // in an array, no version, and a version of 2^64 + 1, which would pass for 1 if cut to 64
    // bits. The first has an explicit length because it begins with a zero byte.
    const std::string cases[] = {
        std::string("\x00\xff\xfe{{garbage", 11),
        "{\"version\":1,\"values\":{\"BallCount\":{\"int\":3}",
        "[1, 2, 3]",
        "{\"version\":1,\"values\":[{\"BallCount\":{\"int\":3}}]}",
        "{\"values\":{\"BallCount\":{\"int\":3}}}",
        // The float 1e39 is out of range, not damage; an out-of-range version is.
        "{\"version\":18446744073709551617,\"values\":{\"BallCount\":{\"int\":3}}}",
    };
    int n = 0;
    for (const std::string& damaged : cases) {
        SCOPED_TRACE("case " + std::to_string(n));
        WriteAll(PrefsPath(), damaged);
        // Each case adds a backup beside the earlier ones, which must stay untouched.
        std::string backup = PrefsPath() + ".corrupt-" + std::to_string(++n);
        {
            auto app = Launch();
            Prefs& prefs = *app->context().prefs;
            EXPECT_FALSE(prefs.HasKey("BallCount"));
            EXPECT_FALSE(prefs.HasKey("Volume"));
            EXPECT_EQ(prefs.GetInt("BallCount", 10), 10);
            EXPECT_EQ(ReadAll(backup), damaged);
            EXPECT_FALSE(std::filesystem::exists(PrefsPath()));
            // The space after the path matters: the backup's name begins with the same path, so
            // without it a message naming just the backup would satisfy both searches.
            bool warned = false;
            for (const LogEntry& e : app->engine().log().entries())
                warned |= e.level == LogLevel::Warning &&
                          e.message.find(PrefsPath() + " ") != std::string::npos &&
                          e.message.find(backup) != std::string::npos;
            EXPECT_TRUE(warned);
            prefs.SetInt("BallCount", 4);
            app->Step();
        }
        auto app = Launch();
        EXPECT_EQ(app->context().prefs->GetInt("BallCount"), 4);
        EXPECT_FALSE(app->engine().log().Contains("damaged"));
        std::filesystem::remove(PrefsPath());
    }
    EXPECT_EQ(ReadAll(PrefsPath() + ".corrupt-1"), cases[0]);

    // Something else under the next backup's name is passed over, not a reason to stop saving.
    const std::string taken = PrefsPath() + ".corrupt-" + std::to_string(++n);
    // Six cases have used up the numbers 1 to 6, so this directory holds 7 and the next backup
    // must go to 8. The file inside shows whether the directory was disturbed.
    std::filesystem::create_directory(taken);
    WriteAll(taken + "/inside", "kept");
    WriteAll(PrefsPath(), cases[0]);
    {
        auto app = Launch();
        EXPECT_EQ(ReadAll(PrefsPath() + ".corrupt-" + std::to_string(n + 1)), cases[0]);
        app->context().prefs->SetInt("BallCount", 5);
    }
    EXPECT_EQ(ReadAll(taken + "/inside"), "kept");
    EXPECT_EQ(Launch()->context().prefs->GetInt("BallCount"), 5);
}

TEST_F(PrefsTest, OneBadValueIsDroppedAndTheRestOfTheFileKept) {
    // The numbers sit just past their limits: 1e39 is above the largest float, about 3.4e38, and
    // 2147483648 and -2147483649 are one outside a 32-bit int. 18446744073709551615 would turn
    // into -1 if squeezed into a signed type. The others have a wrong, doubled, unknown or absent
    // type.
    const std::string cases[] = {
        "\"ten\"",
        "{\"int\":\"ten\"}",
        "{\"int\":2.5}",
        "{\"float\":2.5,\"int\":2}",
        "{\"string\":null}",
        "{\"colour\":1}",
        "{\"float\":1e39}",
        "{\"float\":-1e39}",
        "{\"int\":18446744073709551615}",
        "{\"int\":2147483648}",
        "{\"int\":-2147483649}",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // Good values of all three types stand around the bad one, so dropping it must neither
        // stop the reading nor disturb its neighbours.
        const std::string file = "{\"version\":1,\"values\":{\"Money\":{\"int\":900},\"BallCount\":" + bad +
                                 ",\"Music\":{\"float\":0.5},\"Team\":{\"string\":\"Lions\"}}}";
        WriteAll(PrefsPath(), file);
        {
            auto app = Launch();
            Prefs& prefs = *app->context().prefs;
            EXPECT_FALSE(prefs.HasKey("BallCount"));
            EXPECT_EQ(prefs.GetInt("Money"), 900);
            EXPECT_EQ(prefs.GetFloat("Music"), 0.5f);
            EXPECT_EQ(prefs.GetString("Team"), "Lions");
            int lines = 0;
            for (const LogEntry& e : app->engine().log().entries())
                lines += e.message.find("prefs") != std::string::npos;
            // One line per dropped value, and no second message about the file as a whole.
            EXPECT_EQ(lines, 1);
            EXPECT_TRUE(app->engine().log().Contains("\"BallCount\""));
            // Nothing was set aside: the file is still the store's own.
            EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
            // A save merges with the file, where the bad entry still stands, so the new value has
            // to win over it. The next launch then finds nothing to complain about.
            prefs.SetInt("BallCount", 4);
        }
        auto app = Launch();
        EXPECT_EQ(app->context().prefs->GetInt("BallCount"), 4);
        EXPECT_EQ(app->context().prefs->GetInt("Money"), 900);
        EXPECT_FALSE(app->engine().log().Contains("prefs"));
        std::filesystem::remove(PrefsPath());
    }
}

}  // namespace
