// Menu navigation: team and challenge choice, the challenge buttons opened and starred from the
// stored progress, the level opener, level tile numbers and the sound board.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/static_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/backends/headless/headless_app.h"
#include "modes/save_system.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "test_support.h"
#include "ui/level_opener.h"
#include "ui/menu_manager.h"
#include "ui/set_game_level.h"
#include "ui/sound_manager_controller.h"

using namespace engine;

namespace {

// Runs the menu components in headless apps whose scenes are built in code, then checks the
// buttons, texts, sounds and shared state they leave behind. The builders run when a scene is
// loaded, so pointers such as menu are usable only after LoadScene and point to new objects after
// each later load. Stored progress makes a round trip: StoreProgress writes it to the save file
// and empties the memory, and loading "Menu" reads it back. The first two tests share this
// fixture, while the others build their own app and scenes.
class MenuNavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The chosen team, challenge and progress are process-wide, so values left by an earlier
        // test would otherwise reach this one.
        StaticManager::ResetToDefaults();
        app.RegisterScene("Menu", [this](Scene& scene) {
            menu = scene.CreateObject("Challenges")->AddComponent<MenuManager>();
            menu->goldenStar = "golden_star";
            for (int i = 0; i < 36; ++i) {
                SceneObject* b = scene.CreateObject("Challenge" + std::to_string(i), &menu->object());
                b->AddComponent<Image>()->SetSprite("plain");
                // Each button starts closed and with a plain sprite, so an open or starred one
                // found later was changed by the menu itself.
                b->AddComponent<Button>()->SetInteractable(false);
                menu->challengeButtons.push_back(b);
            }
        });
        // Empty scenes are enough here: the tests only check that LoadGame and LoadChallenge end
        // up in them.
        app.RegisterScene("Game", [](Scene&) {});
        app.RegisterScene("Challenges", [](Scene&) {});
    }
    // The file holds exactly `completed`: a save adds to what is on disk, so the old file goes first.
    void StoreProgress(const std::vector<int>& completed) {
        std::filesystem::remove(SaveSystem::Path(app.engine().files()));
        StaticManager::goldenIndexes = std::make_unique<GoldenIndexList>();
        for (int i : completed) StaticManager::goldenIndexes->Add(i);
        engine::FileSaver progress = SaveSystem::ProgressSaver(app.engine().files());
        SaveSystem::SaveChallengeIndex(progress);
        // A failed assertion leaves only this helper, not the calling test, but it still marks the
        // test as failed.
        ASSERT_TRUE(progress.Finish(app.engine().log()));
        // A new run: nothing in memory until the menu loads it.
        StaticManager::goldenIndexes.reset();
    }
    // Indexes are gathered in ascending order, so the result compares directly with UpTo.
    std::vector<int> Open() const {
        std::vector<int> out;
        for (int i = 0; i < 36; ++i)
            if (menu->challengeButtons[static_cast<std::size_t>(i)]->GetComponent<Button>()->interactable())
                out.push_back(i);
        return out;
    }
    std::vector<int> Starred() const {
        std::vector<int> out;
        for (int i = 0; i < 36; ++i)
            if (menu->challengeButtons[static_cast<std::size_t>(i)]->GetComponent<Image>()->sprite() ==
                "golden_star")
                out.push_back(i);
        return out;
    }
    // The end is included: UpTo(17) holds the 18 indexes 0 to 17.
    static std::vector<int> UpTo(int last) {
        std::vector<int> out;
        for (int i = 0; i <= last; ++i) out.push_back(i);
        return out;
    }

    // Declared before app because app's configuration needs its path, and because members are
    // destroyed in reverse order, so the directory outlives the app that keeps files in it.
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 3)};
    MenuManager* menu = nullptr;
};

TEST_F(MenuNavigationTest, ChallengeButtonsOpenAndStarFromTheStoredProgress) {
    // The last open button is 17 plus the number of stored completions, repeats included, and
    // stops at 35. Three completions give 20, button 3 stored twice gives 19, and twenty entries
    // would give 37 but end at 35. Only open buttons are starred: with 30 alone stored, the last
    // open one is 18, so no star appears.
    struct Case {
        const char* name;
        std::vector<int> completed;
        int lastOpen;
        std::vector<int> starred;
    } cases[] = {
        {"nothing stored", {}, 17, {}},
        {"0, 1 and 2 completed", {0, 1, 2}, 20, {0, 1, 2}},
        {"3 completed twice", {3, 3}, 19, {3}},
        {"a completion beyond the open ones", {30}, 18, {}},
        {"more completions than buttons", std::vector<int>(20, 5), 35, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.completed.empty())
            std::filesystem::remove(SaveSystem::Path(app.engine().files()));
        else
            StoreProgress(c.completed);
        app.LoadScene("Menu");
        // The list must exist after loading even in the first case, where there is no progress
        // file.
        ASSERT_NE(StaticManager::goldenIndexes, nullptr);
        EXPECT_EQ(StaticManager::goldenIndexes->items(), c.completed);
        EXPECT_EQ(Open(), UpTo(c.lastOpen));
        EXPECT_EQ(Starred(), c.starred);
    }
    EXPECT_FALSE(std::filesystem::exists(SaveSystem::Path(app.engine().files()) + ".corrupt-1"));
}

TEST_F(MenuNavigationTest, ChoosingATeamOrAChallengeLoadsItsScene) {
    app.LoadScene("Menu");
    menu->LoadGame("Dune Panthers");
    app.Step();
    EXPECT_EQ(StaticManager::selectedTeam, "Dune Panthers");
    EXPECT_EQ(app.context().scenes->ActiveSceneName(), "Game");

    // The menu is loaded again because the "Game" scene has taken its place, and this load also
    // points menu at a live component.
    app.LoadScene("Menu");
    menu->LoadChallenge(27);
    app.Step();
    EXPECT_EQ(StaticManager::selectedChallengeIndex, 27);
    EXPECT_EQ(app.context().scenes->ActiveSceneName(), "Challenges");
}

// Starts looks at the marker of each listed button and opens the button that follows it. Here A's
// marker opens B, while A stays closed because no button comes before it. C's marker is switched
// on under a hidden C, so it does not count and D stays closed.
TEST(LevelOpenerTest, OpensEachButtonAfterOneWhoseMarkerIsShown) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    LevelOpener* opener = nullptr;
    std::vector<Button*> buttons;
    app.RegisterScene("Levels", [&](Scene& scene) {
        opener = scene.CreateObject("Opener")->AddComponent<LevelOpener>();
        EXPECT_EQ(opener->buttons.size(), 30u);
        // The component comes with 30 entries of its own, which are dropped so that the list holds
        // just the four buttons built here.
        opener->buttons.clear();
        for (const char* name : {"A", "B", "C", "D"}) {
            SceneObject* b = scene.CreateObject(name);
            // Creation order matters: the caption becomes child 0, whose name the log check looks
            // for, and the marker becomes child 1, which the test switches through Child(1).
            scene.CreateObject(std::string("Caption") + name, b);
            scene.CreateObject("Marker", b)->SetActive(false);
            buttons.push_back(b->AddComponent<Button>());
            buttons.back()->SetInteractable(false);
            opener->buttons.push_back(b);
        }
    });
    app.LoadScene("Levels");
    opener->buttons[0]->Child(1)->SetActive(true);
    // C's marker is shown, but its object hangs under a hidden parent.
    opener->buttons[2]->Child(1)->SetActive(true);
    opener->buttons[2]->SetActive(false);
    opener->Starts();
    EXPECT_FALSE(buttons[0]->interactable());
    EXPECT_TRUE(buttons[1]->interactable());
    EXPECT_FALSE(buttons[2]->interactable());
    EXPECT_FALSE(buttons[3]->interactable());
    EXPECT_TRUE(app.engine().log().Contains("CaptionA"));
    // Nothing is ever closed.
    opener->buttons[0]->Child(1)->SetActive(false);
    opener->Starts();
    EXPECT_TRUE(buttons[1]->interactable());
}

TEST(SetGameLevelTest, NumbersTheTileFromItsNameAndShortensTheName) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    std::vector<SceneObject*> tiles;
    app.RegisterScene("Levels", [&](Scene& scene) {
        // The number in the name becomes the tile's new name, and the text shows one more: "Level
        // (7)" turns into "7" with text "8", and "Level (0)" shows "1". "Level (twelve)" has no
        // digits to read, so its text keeps the initial "?" and a message is logged.
        for (const char* name : {"Level (7)", "Level (0)", "Level (twelve)"}) {
            SceneObject* tile = scene.CreateObject(name);
            scene.CreateObject("Star", tile);
            scene.CreateObject("Text", tile)->AddComponent<Text>("?");
            tile->AddComponent<SetGameLevel>();
            tiles.push_back(tile);
        }
    });
    app.LoadScene("Levels");
    EXPECT_EQ(tiles[0]->name(), "7");
    EXPECT_EQ(tiles[0]->Find("Text")->GetComponent<Text>()->text(), "8");
    EXPECT_EQ(tiles[1]->Find("Text")->GetComponent<Text>()->text(), "1");
    EXPECT_EQ(tiles[2]->Find("Text")->GetComponent<Text>()->text(), "?");
    EXPECT_TRUE(app.engine().log().Contains("not named by a number"));
}

TEST(SoundManagerControllerTest, StartsTheAmbienceOfItsSceneAndPlaysEachCue) {
    testing_support::TempDir dir;
    HeadlessApp app{testing_support::QuietConfig(dir.path(), 1)};
    SoundManagerController* board = nullptr;
    // One builder serves both scenes, so only the scene's name can account for the different
    // ambience. Each load points board at the newest controller.
    auto build = [&](Scene& scene) {
        board = scene.CreateObject("Sounds")->AddComponent<SoundManagerController>();
        auto source = [&](const char* name) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = name;
            // Long enough for the cheer to be still playing when isPlaying is checked, as no frame
            // is stepped after the cues.
            clip->length = 5.0f;
            return scene.CreateObject(name, &board->object())->AddComponent<AudioSource>(clip);
        };
        board->crowdWaiting = source("crowdWaiting");
        board->crowdCheering = source("crowdCheering");
        board->hit = source("hit");
        board->click = source("click");
        board->menuSound = source("menuSound");
        board->droppingWicket = source("droppingWicket");
    };
    app.RegisterScene("MainMenu", build);
    app.RegisterScene("Menu", build);
    // The list of played clips keeps growing across scene loads, so callers note its size first
    // and get back only the names added since.
    auto playedSince = [&](std::size_t from) {
        std::vector<std::string> out;
        const auto& played = app.engine().audio().played();
        for (std::size_t i = from; i < played.size(); ++i) out.push_back(played[i].clip);
        return out;
    };
    std::size_t mark = app.engine().audio().played().size();
    app.LoadScene("MainMenu");
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{"menuSound"});
    mark = app.engine().audio().played().size();
    app.LoadScene("Menu");
    EXPECT_EQ(playedSince(mark), std::vector<std::string>{"crowdWaiting"});

    mark = app.engine().audio().played().size();
    // Cues are invoked by method name, and those names differ from the clip names they lead to:
    // "SoundOHit" plays "hit". "Cheering" comes twice so that its restart can be checked. Counting
    // from mark, "hit" is entry 0 and the second cheer is entry 2, which is the one tested for
    // oneShot.
    for (const char* cue :
         {"SoundOHit", "Cheering", "Cheering", "ClickSound", "DroppingWicketSound", "MenuSound"})
        board->CallMethod(cue);
    EXPECT_EQ(playedSince(mark), (std::vector<std::string>{"hit", "crowdCheering", "crowdCheering", "click",
                                                           "droppingWicket", "menuSound"}));
    // A restarted cheer replaces the first rather than layering on it.
    EXPECT_TRUE(board->crowdCheering->isPlaying());
    EXPECT_FALSE(app.engine().audio().played()[mark + 2].oneShot);

    board->PauseTime();
    EXPECT_EQ(app.engine().time().timeScale(), 0.0f);
    // A stored scale other than 1 shows that ResumeTime does not take its value from here: the
    // engine goes from 0 back to 1.0, not to 1.6.
    StaticManager::timeScale = 1.6f;
    board->ResumeTime();
    EXPECT_EQ(app.engine().time().timeScale(), 1.0f);
}

}  // namespace
