// The match's result observers: the fixed order of stages, observers that come and go while a
// result is being told, and registrations that end with their holder or their match.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.h"
#include "core/match_results.h"
#include "core/static_manager.h"

namespace {

// Checks how MatchResults hands a DeliveryResult to its observers. Runs builds each published
// result, with zone Six for six runs and One for any other count. The first two tests publish on a
// MatchResults of their own, while the last reaches the one inside the GameManager that
// StaticManager::gameManager points to. That pointer is process-wide, so the last test resets the
// defaults before it starts and again at its end.
DeliveryResult Runs(int runs) {
    DeliveryResult r;
    r.runs = runs;
    r.zone = runs == 6 ? Point::Six : Point::One;
    return r;
}

TEST(MatchResultsTest, StagesAreToldInTheirOrderWhateverTheOrderOfRegistration) {
    MatchResults results;
    std::string heard;
    // Registered as hud, card, replay, mode but heard as mode, card, hud, replay: the stage
    // decides first, and the two Watch observers keep the order they were added in.
    results.Add(ResultStage::Watch, [&](const DeliveryResult&) { heard += "hud "; });
    results.Add(ResultStage::Scorecard, [&](const DeliveryResult&) { heard += "card "; });
    results.Add(ResultStage::Watch, [&](const DeliveryResult&) { heard += "replay "; });
    results.Add(ResultStage::Mode, [&](const DeliveryResult&) { heard += "mode "; });
    EXPECT_EQ(results.last(), nullptr);
    results.Publish(Runs(6));
    EXPECT_EQ(heard, "mode card hud replay ");
    ASSERT_NE(results.last(), nullptr);
    EXPECT_EQ(results.last()->runs, 6);
    EXPECT_EQ(results.published(), 1);
}

TEST(MatchResultsTest, ObserversAddedOrRemovedWhileAResultIsToldChangeOnlyWhatComesNext) {
    MatchResults results;
    std::vector<std::string> heard;
    // Both ids are declared ahead because the observers capture them by reference. The first one
    // removes itself by an id that is assigned only once Add has returned, well before Publish
    // runs it.
    MatchResults::Id once = 0;
    MatchResults::Id later = 0;
    once = results.Add(ResultStage::Mode, [&](const DeliveryResult& r) {
        heard.push_back("once " + std::to_string(r.runs));
        results.Remove(once);
        later = results.Add(ResultStage::Mode, [&](const DeliveryResult& r2) {
            heard.push_back("later " + std::to_string(r2.runs));
        });
    });
    const MatchResults::Id dropped =
        results.Add(ResultStage::Watch, [&](const DeliveryResult&) { heard.push_back("dropped"); });
    // Scorecard is told before Watch, so this removal takes effect within the same Publish and
    // "dropped" never hears even the first result.
    results.Add(ResultStage::Scorecard, [&](const DeliveryResult&) { results.Remove(dropped); });
    results.Publish(Runs(1));
    results.Publish(Runs(6));
    EXPECT_EQ(heard, (std::vector<std::string>{"once 1", "later 6"}));
    // A stale id is no one's.
    results.Remove(once);
    results.Remove(12345678);
    results.Publish(Runs(1));
    EXPECT_EQ(heard.back(), "later 1");
    EXPECT_NE(later, 0);
}

TEST(MatchResultsTest, ASubscriptionFollowsTheRunningMatchAndEndsWithItsHolder) {
    StaticManager::ResetToDefaults();
    MatchResults::Subscription none;
    // No match running: nothing to follow.
    EXPECT_FALSE(none.Start(ResultStage::Watch, [](const DeliveryResult&) {}));

    GameManager game;
    // Start finds the match through this pointer, so it has to be set before a subscription is
    // started.
    StaticManager::gameManager = &game;
    int heard = 0;
    {
        MatchResults::Subscription watch;
        ASSERT_TRUE(watch.Start(ResultStage::Watch, [&](const DeliveryResult&) { ++heard; }));
        game.results.Publish(Runs(1));
    }
    game.results.Publish(Runs(1));
    EXPECT_EQ(heard, 1);

    // The match went first: the holder's end touches nothing.
    auto* late = new MatchResults::Subscription;
    ASSERT_TRUE(late->Start(ResultStage::Watch, [&](const DeliveryResult&) { ++heard; }));
    // With the pointer cleared before the holder is deleted, the observer stays registered in the
    // game, so the next Publish still raises the count from 1 to 2.
    StaticManager::gameManager = nullptr;
    delete late;
    game.results.Publish(Runs(1));
    EXPECT_EQ(heard, 2);
    StaticManager::ResetToDefaults();
}

}  // namespace
