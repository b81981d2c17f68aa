// PLAY A CODE: typed on the keypad, a code starts its own match (side and seed); a mistyped one
// is refused with the reason, and nothing starts.
#include <gtest/gtest.h>

#include "core/static_manager.h"
#include "engine/backends/headless/headless_app.h"
#include "engine/runtime/runtime.h"
#include "modes/match_code.h"
#include "modes/quick_match_manager.h"
#include "scenes/career_screens.h"
#include "sim/sim_app.h"
#include "test_support.h"

namespace {

// A code is entered the way a player would, one click and one frame for each character, on keys
// found by the character in their name. The test opens the keypad from the menu, enters a code
// with one wrong character, erases it and enters the right one. The active scene after each press
// of play shows whether a match began.
void TypeCode(engine::HeadlessApp& app, const std::string& code) {
    for (char c : code) {
        // The dash belongs to the written form only and is not typed.
        if (c == '-') continue;
        ASSERT_TRUE(app.Click(std::string(scenes::kCodePanelPath) + "/Key" + c)) << c;
        app.Step();
    }
}

TEST(CodeEntryTest, ATypedCodeStartsItsMatchAndATypoIsRefused) {
    testing_support::TempDir dir;
    engine::HeadlessApp app(SimConfig(dir.path(), false));
    PrepareGame(app);
    app.LoadScene("Menu");
    app.Step();
    ASSERT_TRUE(app.Click("Canvas/TitleScreen/QuickMatchButton"));
    app.Step();
    ASSERT_TRUE(app.Click(scenes::kPlayCodeButtonPath));
    app.Step();

    const MatchCode wanted{424242u, 6};
    std::string typo = wanted.Text();
    // The replacement differs from the original whatever it was: A becomes B, anything else
    // becomes A.
    typo[2] = typo[2] == 'A' ? 'B' : 'A';
    TypeCode(app, typo);
    ASSERT_TRUE(app.Click(std::string(scenes::kCodePanelPath) + "/PlayButton"));
    app.Step(2);
    EXPECT_EQ(app.engine().runtime().ActiveSceneName(), "Menu");
    engine::SceneObject* message = app.engine().runtime().ActiveScene().FindByName("CodePanel")->Find("Message");
    EXPECT_NE(message->GetComponent<engine::Text>()->text().find("mistyped"), std::string::npos);

    // The presses must cover every character typed, or leftovers would run into the next code.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(app.Click(std::string(scenes::kCodePanelPath) + "/DeleteButton"));
        app.Step();
    }
    TypeCode(app, wanted.Text());
    ASSERT_TRUE(app.Click(std::string(scenes::kCodePanelPath) + "/PlayButton"));
    app.Step(2);
    ASSERT_EQ(app.engine().runtime().ActiveSceneName(), "Game");
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    ASSERT_TRUE(match && match->matchSeed);
    EXPECT_EQ(*match->matchSeed, 424242u);
    EXPECT_EQ(match->currentTeam->teamName, "Garden Stallions");
    // The running match gives back the same text, so the code survives the round trip.
    EXPECT_EQ(match->MatchCodeText(), wanted.Text());
}

}  // namespace
