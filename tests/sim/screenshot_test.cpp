// Every scene drawn once with no display at all (SDL's offscreen driver): the picture is a real
// one, not blank, and no two scenes come out the same.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_app.h"
#include "engine/prefs/prefs_store.h"
#include "engine/runtime/runtime.h"
#include "scenes/scenes.h"
#include "test_support.h"

using namespace engine;

namespace {

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
};

Picture Load(const std::string& path) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 3);
    if (data) {
        p.rgb.assign(data, data + static_cast<size_t>(p.width) * p.height * 3);
        stbi_image_free(data);
    }
    return p;
}

// Share of pixels whose colour differs clearly between two pictures of one size.
double Difference(const Picture& a, const Picture& b) {
    size_t differing = 0;
    for (size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) +
                std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
        if (d > 24) ++differing;
    }
    return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}

TEST(ScreenshotTest, EverySceneDrawsADistinctPictureWithNoDisplay) {
    testing_support::TempDir dir;
    std::vector<std::string> names;
    {
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
        scenes::RegisterGameScenes(app.engine().runtime());
        for (const char* name : {"Menu", "Game", "Challenges", "Practice"})
            if (app.engine().runtime().HasScene(name)) names.push_back(name);
    }
    ASSERT_GE(names.size(), 2u);
    std::vector<Picture> pictures;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string file = dir.path() + name + ".png";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) +
                                " --screenshot " + file + " --scene " + name + " --size 640x360 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        Picture p = Load(file);
        ASSERT_EQ(p.width, 640);
        ASSERT_EQ(p.height, 360);
        // Not blank: many colours, and light and dark both present (sky, grass, text, panels).
        std::set<unsigned> colours;
        int darkest = 255 * 3, lightest = 0;
        for (size_t i = 0; i + 2 < p.rgb.size(); i += 3) {
            int sum = p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2];
            darkest = std::min(darkest, sum);
            lightest = std::max(lightest, sum);
            colours.insert((p.rgb[i] >> 3) << 10 | (p.rgb[i + 1] >> 3) << 5 | (p.rgb[i + 2] >> 3));
        }
        EXPECT_GT(colours.size(), 200u);
        EXPECT_GT(lightest - darkest, 300);
        pictures.push_back(std::move(p));
    }
    for (size_t i = 0; i < pictures.size(); ++i)
        for (size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_GT(Difference(pictures[i], pictures[j]), 0.05) << names[i] << " and " << names[j];
}

TEST(ScreenshotTest, ABotShowsTheHitAndTheReturnThrow) {
    testing_support::TempDir dir;
    auto shoot = [&](const std::string& name, const std::string& options) {
        const std::string file = dir.path() + name + ".png";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                                file + " --scene Game --size 320x180 " + options + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Load(file);
    };
    // Frame 130 is before any press: the bot's picture is the plain one. By frame 225 the fielder
    // who ran to its two has picked it up and thrown it back, where without a press the stumps are
    // down.
    const Picture plain = shoot("plain", "--frames 130");
    const Picture before = shoot("before", "--frames 130 --bot aim:2");
    const Picture unpressed = shoot("unpressed", "--frames 225");
    const Picture thrown = shoot("thrown", "--frames 225 --bot aim:2");
    ASSERT_EQ(thrown.width, 320);
    EXPECT_LT(Difference(plain, before), 0.001);
    EXPECT_GT(Difference(unpressed, thrown), 0.3);
}

TEST(ScreenshotTest, PressesOpenTheInnerScreensAndAQualityAskedForLeavesTheSavedOneAlone) {
    testing_support::TempDir dir;
    {
        HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
        app.engine().prefs().SetInt("Quality", 1);
        app.engine().prefs().Save();
    }
    auto shoot = [&](const std::string& name, const std::string& options) {
        const std::string file = dir.path() + name + ".png";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                                file + " --scene Menu --size 320x180 --data-dir " + dir.path() + " " + options +
                                " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Load(file);
    };
    const Picture title = shoot("title", "");
    const Picture settings = shoot("settings", "--quality 2 --press Canvas/TitleScreen/SettingsButton");
    const Picture challenges = shoot("challenges", "--press Canvas/TitleScreen/ChallengesButton");
    ASSERT_EQ(settings.width, 320);
    EXPECT_GT(Difference(title, settings), 0.2);
    EXPECT_GT(Difference(title, challenges), 0.2);
    EXPECT_GT(Difference(settings, challenges), 0.2);
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    EXPECT_EQ(app.engine().prefs().GetInt("Quality", -1), 1);
}

// The scene drawn at a third of the picture's resolution and scaled up is the same picture, only
// softer: not drawn into a corner, not left at full resolution.
TEST(ScreenshotTest, ASceneDrawnSmallerIsScaledUpOverThePicture) {
    testing_support::TempDir dir;
    auto shoot = [&](const std::string& name, const std::string& options) {
        const std::string file = dir.path() + name + ".png";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                                file + " --scene Game --size 640x360 --quality 1 " + options + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Load(file);
    };
    const Picture full = shoot("full", "");
    const Picture third = shoot("third", "--scene-scale 33");
    ASSERT_EQ(third.width, 640);
    const double difference = Difference(full, third);
    EXPECT_GT(difference, 0.002);
    EXPECT_LT(difference, 0.3);
}

// However the scene is put on the picture (copied, scaled up, smoothed), its colours stay those
// of the plain copy at full size: the sky between the scoreboards, the pitch between the buttons.
TEST(ScreenshotTest, TheSceneKeepsItsColoursAtEveryQualityAndScale) {
    testing_support::TempDir dir;
    auto shoot = [&](const std::string& options) {
        const std::string file = dir.path() + "colours.png";
        const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                                file + " --scene Game --size 640x360 " + options + " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        return Load(file);
    };
    // The mean colour of a box of the picture.
    auto mean = [](const Picture& p, int x0, int y0, int x1, int y1) {
        std::vector<double> sum(3, 0.0);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (int c = 0; c < 3; ++c) sum[c] += p.rgb[(static_cast<size_t>(y) * p.width + x) * 3 + c];
        for (double& s : sum) s /= static_cast<double>((x1 - x0) * (y1 - y0));
        return sum;
    };
    const Picture copied = shoot("--quality 1");
    ASSERT_EQ(copied.width, 640);
    const std::vector<double> sky = mean(copied, 235, 50, 290, 80), pitch = mean(copied, 290, 320, 350, 350);
    for (const char* options : {"--quality 0", "--quality 2", "--quality 1 --scene-scale 50"}) {
        SCOPED_TRACE(options);
        const Picture p = shoot(options);
        ASSERT_EQ(p.width, 640);
        const std::vector<double> skyHere = mean(p, 235, 50, 290, 80), pitchHere = mean(p, 290, 320, 350, 350);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(skyHere[c], sky[c], 10.0) << "sky, channel " << c;
            EXPECT_NEAR(pitchHere[c], pitch[c], 10.0) << "pitch, channel " << c;
        }
    }
}

TEST(ScreenshotTest, AnUnknownSceneOrABadSizeIsRefusedClearly) {
    testing_support::TempDir dir;
    const std::string base = "env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --screenshot " +
                             dir.path() + "x.png";
    EXPECT_NE(std::system((base + " --scene Nowhere 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((base + " --size 10 2>/dev/null").c_str()), 0);
    // The bot plays deliveries: a style it knows, in a match scene, for a screenshot.
    EXPECT_EQ(std::system((base + " --scene Game --bot aim:5 2>/dev/null").c_str()), 2 << 8);
    EXPECT_EQ(std::system((base + " --scene Menu --bot aim:6 2>/dev/null").c_str()), 2 << 8);
    EXPECT_EQ(std::system((std::string(CRICKET_BINARY) + " --bot aim:6 2>/dev/null").c_str()), 2 << 8);
    // A quality is 0, 1 or 2, a scene scale 25 to 100 percent, and a press names a widget that
    // shows; all go with a screenshot.
    for (const char* bad : {" --quality 3", " --quality -1", " --quality high", " --press Canvas/Nowhere",
                            " --scene-scale 10", " --scene-scale 101", " --scene-scale half"})
        EXPECT_EQ(std::system((base + bad + " 2>/dev/null").c_str()), 2 << 8) << bad;
    EXPECT_EQ(std::system((std::string(CRICKET_BINARY) + " --quality 2 2>/dev/null").c_str()), 2 << 8);
    EXPECT_EQ(std::system((std::string(CRICKET_BINARY) + " --scene-scale 50 2>/dev/null").c_str()), 2 << 8);
    // The window itself never runs invisibly: with no display it refuses.
    EXPECT_NE(std::system(("env -u DISPLAY -u WAYLAND_DISPLAY " + std::string(CRICKET_BINARY) + " --data-dir " +
                           dir.path() + " 2>/dev/null")
                              .c_str()),
              0);
}

}  // namespace
