/*
 * Keeps observers sorted by stage and tells them each result in that order. Changes made while a
 * result is going out are held back: additions wait in added_, removals are only flagged, and
 * Publish settles both after its loop. A Subscription ties one registration to its holder's life.
 */
#include "core/match_results.h"

#include <algorithm>
#include <utility>

#include "core/game_manager.h"

namespace {

// Starts at 1, so the 0 an idle Subscription holds matches no entry.
MatchResults::Id nextId = 1;

}  // namespace

MatchResults::Id MatchResults::Add(ResultStage stage, Observer observer) {
    Entry entry{nextId++, stage, std::move(observer)};
    const Id id = entry.id;
    if (publishing_) added_.push_back(std::move(entry));
    else Insert(std::move(entry));
    return id;
}

void MatchResults::Insert(Entry entry) {
    // After every observer of its stage and of the stages before it.
    auto at = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.stage > entry.stage; });
    // With stages 0, 1, 2 held, a new 1 goes in at index 2, before the 2.
    entries_.insert(at, std::move(entry));
}

void MatchResults::Remove(Id id) {
    for (Entry& e : entries_)
        if (e.id == id) {
            // Flagged, not erased: erasing mid-publish would shift the entries under Publish's
            // index and could destroy the observer now running.
            e.removed = true;
            anyRemoved_ = true;
        }
    added_.erase(std::remove_if(added_.begin(), added_.end(), [id](const Entry& e) { return e.id == id; }),
                 added_.end());
    if (!publishing_) Compact();
}

void MatchResults::Publish(const DeliveryResult& result) {
    last_ = result;
    ++published_;
    publishing_ = true;
    // By index: the entries stay where they are while observers add or remove.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].removed) entries_[i].observer(last_);
    publishing_ = false;
    Compact();
    for (Entry& e : added_) Insert(std::move(e));
    added_.clear();
}

void MatchResults::Compact() {
    if (!anyRemoved_) return;
    anyRemoved_ = false;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.removed; }),
                   entries_.end());
}

bool MatchResults::Subscription::Start(ResultStage stage, Observer observer) {
    // The holder's earlier registration ends first, even when there is no match to join.
    End();
    GameManager* game = StaticManager::gameManager;
    if (!game) return false;
    game_ = game;
    id_ = game->results.Add(stage, std::move(observer));
    return true;
}

void MatchResults::Subscription::End() {
    // A match already gone took its observers with it.
    if (game_ && StaticManager::gameManager == game_) game_->results.Remove(id_);
    game_ = nullptr;
    id_ = 0;
}
