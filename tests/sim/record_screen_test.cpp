// The menu's RECORD screen shows the stored career: its figures, and a bar for each of the last
// 20 innings, the newest on the right, as tall as its runs, coloured by the result.
#include <gtest/gtest.h>

#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/career_record.h"
#include "modes/json_save_file.h"
#include "platform/ui.h"
#include "scenes/career_screens.h"
#include "sim/sim_app.h"
#include "test_support.h"

namespace {

// The part before the first slash is looked up by name in the active scene, and the rest is
// searched for from that object. A path without a slash names the root itself, and a root that is
// not found gives null.
engine::SceneObject* Node(engine::HeadlessApp& app, const std::string& path) {
    const std::size_t slash = path.find('/');
    engine::SceneObject* root = app.engine().runtime().ActiveScene().FindByName(path.substr(0, slash));
    return root && slash != std::string::npos ? root->Find(path.substr(slash + 1)) : root;
}

std::string TextAt(engine::HeadlessApp& app, const std::string& path) {
    engine::SceneObject* node = Node(app, path);
    // A missing object or one without a Text yields "<missing>", so a wrong path fails as a
    // readable mismatch instead of a null dereference.
    engine::Text* text = node ? node->GetComponent<engine::Text>() : nullptr;
    return text ? text->text() : "<missing>";
}

TEST(RecordScreenTest, ShowsTheStoredCareerAndChartsTheLastTwentyInnings) {
    testing_support::TempDir dir;
    CareerRecord stored;
    // Innings i scores 3 * i runs, so the scores climb from 3 to 69. At 23 innings there are three
    // more than the chart holds, so the oldest three (3, 6 and 9 runs) must drop out.
    for (int i = 1; i <= 23; ++i) stored.AddInnings({i * 3, i, i % 3 == 0}, 1, 2);
    stored.challengesWon = 4;
    stored.stars = 3;
    stored.tournamentsWon = 1;
    engine::HeadlessApp app(SimConfig(dir.path(), false));
    // Saved before the menu loads, so the figures checked below have to come from the file: the
    // app is never handed `stored` itself.
    ASSERT_TRUE(WriteJsonSave(app.engine().files(), CareerRecord::Path(app.engine().files()), stored.ToJson(), "career",
                              app.engine().log()));
    PrepareGame(app);
    app.LoadScene("Menu");
    app.Step();
    ASSERT_TRUE(app.Click(scenes::kRecordButtonPath));
    app.Step();
    const std::string screen = scenes::kRecordScreenPath;
    EXPECT_EQ(TextAt(app, screen + "/Stat0/Value"), "23");
    EXPECT_EQ(TextAt(app, screen + "/Stat1/Value"), std::to_string(stored.wins));
    EXPECT_EQ(TextAt(app, screen + "/Stat2/Value"), std::to_string(stored.runs));
    EXPECT_EQ(TextAt(app, screen + "/Stat3/Value"), "69");
    EXPECT_EQ(TextAt(app, screen + "/Stat4/Value"), "300.00");
    EXPECT_EQ(TextAt(app, screen + "/Stat10/Value"), "1");
    // Innings 4 to 23: 12 runs on the left, 69 on the right, heights in proportion.
    EXPECT_EQ(TextAt(app, screen + "/Chart/Bar0/Runs"), "12");
    EXPECT_EQ(TextAt(app, screen + "/Chart/Bar19/Runs"), "69");
    auto height = [&](int k) {
        return Node(app, screen + "/Chart/Bar" + std::to_string(k))
            ->GetComponent<engine::RectTransform>()
            ->def()
            .size.y;
    };
    // Comparing the ratio, about 0.174, keeps the test independent of how tall the chart is drawn.
    EXPECT_NEAR(height(0) / height(19), 12.0f / 69.0f, 1e-4);
    EXPECT_FALSE(Node(app, screen + "/Chart/Empty")->activeSelf());
}

TEST(RecordScreenTest, AFreshCareerChartsNothingAndSaysHowToStart) {
    testing_support::TempDir dir;
    // No save is written into the new directory, which is what makes this career a fresh one.
    engine::HeadlessApp app(SimConfig(dir.path(), false));
    PrepareGame(app);
    app.LoadScene("Menu");
    app.Step();
    ASSERT_TRUE(app.Click(scenes::kRecordButtonPath));
    app.Step();
    const std::string screen = scenes::kRecordScreenPath;
    EXPECT_EQ(TextAt(app, screen + "/Stat0/Value"), "0");
    EXPECT_FALSE(Node(app, screen + "/Chart/Bar19")->activeSelf());
    EXPECT_TRUE(Node(app, screen + "/Chart/Empty")->activeSelf());
}

}  // namespace
