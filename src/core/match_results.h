#pragma once
// Where a match's delivery results go: every result is published once, by the delivery cycle, to
// the observers registered here, in a fixed order of stages: the mode's manager first (it decides
// the match), then the scorecard, then whatever only watches (the HUD, recorders, the page's
// status), each stage in the order its observers registered.
#include <functional>
#include <vector>

#include "core/delivery_result.h"

enum class ResultStage : int { Mode = 0, Scorecard = 1, Watch = 2 };

class GameManager;

class MatchResults {
public:
    using Observer = std::function<void(const DeliveryResult&)>;
    // Unique in the process, so a stale id never removes another match's observer.
    using Id = long;

    Id Add(ResultStage stage, Observer observer);
    // Unknown ids are ignored. An observer may remove itself while it is being told.
    void Remove(Id id);
    void Publish(const DeliveryResult& result);

    // The latest result published, or null before the first.
    const DeliveryResult* last() const { return published_ > 0 ? &last_ : nullptr; }
    int published() const { return published_; }

    // An observer's registration on the running match (the one whose GameManager holds the shared
    // slot), ended when the holder is destroyed or calls End. For behaviours: start it in Start,
    // when every manager of the scene has registered itself.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { End(); }
        // False when the scene has no delivery cycle to follow.
        bool Start(ResultStage stage, Observer observer);
        void End();
        bool active() const { return game_ != nullptr; }

    private:
        GameManager* game_ = nullptr;
        Id id_ = 0;
    };

private:
    struct Entry {
        Id id;
        ResultStage stage;
        Observer observer;
        bool removed = false;
    };
    void Insert(Entry entry);
    void Compact();

    std::vector<Entry> entries_;
    // Added while a result was being told; they hear from the next result on.
    std::vector<Entry> added_;
    bool publishing_ = false;
    bool anyRemoved_ = false;
    DeliveryResult last_;
    int published_ = 0;
};
