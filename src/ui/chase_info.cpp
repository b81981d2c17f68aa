#include "ui/chase_info.h"

#include "core/static_manager.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"

using namespace engine;

namespace {

constexpr int kAllOut = 10;

}  // namespace

std::string ChaseInfo::NeedLine(int target, int total) {
    if (total > target) return "";
    return "NEED " + std::to_string(target + 1 - total);
}

std::string ChaseInfo::ChaseLine(int target, int total, int wickets) {
    const std::string score = wickets >= kAllOut ? std::to_string(total) + " all out"
                                                 : std::to_string(total) + "/" + std::to_string(wickets);
    return score + ", needed " + std::to_string(target + 1);
}

void ChaseInfo::LateUpdate() {
    if (const ChallengeManager* challenge = StaticManager::challengeManager) {
        // A challenge is one over against a goal: the end panel says which.
        if (!goalShown_ && challenge->started()) {
            Write(chaseTextPath, challenge->currentChallenge.targetStr);
            goalShown_ = true;
        }
        return;
    }
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    // Before its set-up the quick match has no target yet.
    const bool chasing = match && match->started();
    const int target = chasing ? match->targetRun : -1;
    const int total = chasing ? match->totalRun : -1;
    // The tenth out ends the innings before the manager counts it.
    const bool allOut = chasing && StaticManager::isPaused == kMatchOver && total <= target;
    const int wickets = !chasing ? -1 : allOut ? kAllOut : match->outPlayerNum;
    // The figures change a few times a match; rewrite only then.
    if (target == shownTarget_ && total == shownTotal_ && wickets == shownWickets_) return;
    shownTarget_ = target;
    shownTotal_ = total;
    shownWickets_ = wickets;
    Write(needTextPath, chasing ? NeedLine(target, total) : "");
    Write(chaseTextPath, chasing ? ChaseLine(target, total, wickets) : "");
}

void ChaseInfo::Write(const std::string& path, const std::string& text) {
    SceneObject* node = object().Find(path);
    if (Text* label = node ? node->GetComponent<Text>() : nullptr) label->SetText(text);
}
