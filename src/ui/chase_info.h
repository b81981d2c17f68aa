#pragma once
// What a batter chasing a target wants at a glance: the runs still needed (the target must be
// beaten, not equalled) on the top-left panel, and the final score with the chase on the end
// panel ("72/0, needed 71"). It reads the scoreboard's own labels, as the HUD keeps its figures
// in their text.
#include "platform/scene.h"
#include "platform/ui.h"

class ChaseInfo : public engine::Behaviour {
public:
    // The scoreboard labels read, and the two labels written.
    engine::Text* targetRun = nullptr;
    engine::Text* totalRun = nullptr;
    engine::Text* outPlayerNum = nullptr;
    engine::Text* needText = nullptr;
    engine::Text* chaseText = nullptr;

    void LateUpdate() override;

    // "NEED 12", or "" when the figures do not read as numbers or the target is beaten.
    static std::string NeedLine(int target, int total);
    // "72/0, needed 71".
    static std::string ChaseLine(int target, int total, int wickets);

private:
    int shownTarget_ = -1, shownTotal_ = -1, shownWickets_ = -1;
};
