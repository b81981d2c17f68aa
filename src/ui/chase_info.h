#pragma once
// What a batter chasing a target wants at a glance: the runs still needed (the target must be
// beaten, not equalled) on the top-left panel, and the final score with the chase on the end
// panel ("72/3, needed 71"). The figures come from the quick match itself, which also knows the
// winning runs and the tenth wicket that the scoreboard never shows. In a challenge the end panel
// names the challenge's goal instead.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class ChaseInfo : public engine::Behaviour {
public:
    // Paths, under this behaviour's object, of the two labels written. They are looked up at
    // each write, as the HUD finds its labels by name, so a label destroyed meanwhile is only
    // missing, never a dangling reference.
    std::string needTextPath;
    std::string chaseTextPath;

    void Start() override;
    void LateUpdate() override;

    // "NEED 12", or "" once the target is beaten.
    static std::string NeedLine(int target, int total);
    // "72/3, needed 71"; ten wickets read "all out": "57 all out, needed 71".
    static std::string ChaseLine(int target, int total, int wickets);
    // The same lines, written into `out`: kept storage makes them without allocating.
    static void WriteNeedLine(std::string& out, int target, int total);
    static void WriteChaseLine(std::string& out, int target, int total, int wickets);

private:
    engine::Text* Label(const std::string& path) const;
    void Write(const std::string& path, const std::string& text);

    // The lines are rewritten in play, into storage made with the scene.
    std::string needLine_, chaseLine_;

    int shownTarget_ = -1, shownTotal_ = -1, shownWickets_ = -1;
    bool goalShown_ = false;
};
