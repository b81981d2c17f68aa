#pragma once
// Keeps the career record of a match scene: it watches the match's delivery results, adds each
// innings when the match is decided, and saves the record in the next frame that begins with time
// stopped (never in a frame of play), or at the scene's end, which waits until it is on disk.
#include <optional>

#include "core/match_results.h"
#include "modes/career_record.h"
#include "platform/file_saver.h"
#include "platform/scene.h"

class CareerKeeper : public engine::Behaviour {
public:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void TakeResult(const DeliveryResult& result);

    CareerRecord record;

private:
    void Save();
    CareerInnings innings_;
    int fours_ = 0;
    int sixes_ = 0;
    bool decided_ = false;
    bool unsaved_ = false;
    std::optional<engine::FileSaver> saver_;
    MatchResults::Subscription results_;
};
