// The preference file: values survive a restart, saves are atomic, damage never loses data.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "platform/prefs.h"
#include "test_support.h"

using namespace engine;

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary);
    out << data;
}

std::vector<std::string> FileNames(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class PrefsTest : public ::testing::Test {
protected:
    std::unique_ptr<HeadlessApp> Launch() {
        auto app = std::make_unique<HeadlessApp>(EngineConfig{dir.path(), 1, false});
        app->RegisterScene("Empty", [](Scene&) {});
        app->LoadScene("Empty");
        return app;
    }
    std::string PrefsPath() const { return dir.path() + "prefs.json"; }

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
        prefs.SetFloat("Sensitivity", 0.1f);
        prefs.SetString("Team", "Lions \"2\" \xC3\xA9");
        prefs.SetInt("Doomed", 1);
        prefs.DeleteKey("Doomed");
        // The frame that changed something writes it.
        app->Step();
        EXPECT_TRUE(std::filesystem::exists(PrefsPath()));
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

TEST_F(PrefsTest, SavesAreAtomicAndOnlyWhenSomethingChanged) {
    auto app = Launch();
    Prefs& prefs = *app->context().prefs;
    app->Step(3);
    // Nothing set yet: the first run writes no file.
    EXPECT_FALSE(std::filesystem::exists(PrefsPath()));

    prefs.SetInt("Gold", 100);
    prefs.Save();
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
    nlohmann::json saved = nlohmann::json::parse(ReadAll(PrefsPath()));
    EXPECT_EQ(saved["values"]["Gold"]["int"], 100);

    // A marker on disk shows whether a frame rewrote the file.
    WriteAll(PrefsPath(), "marker");
    app->Step(2);
    prefs.SetInt("Gold", 100);
    app->Step();
    EXPECT_EQ(ReadAll(PrefsPath()), "marker");
    prefs.SetInt("Gold", 101);
    app->Step();
    EXPECT_EQ(nlohmann::json::parse(ReadAll(PrefsPath()))["values"]["Gold"]["int"], 101);
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheGameStartsOnDefaults) {
    const std::string cases[] = {
        std::string("\x00\xff\xfe{{garbage", 11),
        "{\"version\":1,\"values\":{\"BallCount\":{\"int\":3}",
        "[1, 2, 3]",
        "{\"version\":1,\"values\":{\"BallCount\":\"ten\"}}",
        "{\"version\":1,\"values\":{\"BallCount\":{\"int\":\"ten\"}}}",
        "{\"version\":1,\"values\":{\"Volume\":{\"float\":0.5},\"BallCount\":{\"float\":2.5,\"int\":2}}}",
        "{\"values\":{\"BallCount\":{\"int\":3}}}",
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
}

}  // namespace
