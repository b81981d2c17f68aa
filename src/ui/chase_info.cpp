#include "ui/chase_info.h"

#include <charconv>

#include "core/static_manager.h"
#include "modes/challenge_manager.h"
#include "modes/quick_match_manager.h"

using namespace engine;

namespace {

constexpr int kAllOut = 10;
// Room for either line with any figures, and for a challenge's goal.
constexpr std::size_t kLineLength = 63;

void AppendNumber(std::string& out, int value) {
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

}  // namespace

std::string ChaseInfo::NeedLine(int target, int total) {
    std::string line;
    WriteNeedLine(line, target, total);
    return line;
}

std::string ChaseInfo::ChaseLine(int target, int total, int wickets) {
    std::string line;
    WriteChaseLine(line, target, total, wickets);
    return line;
}

void ChaseInfo::WriteNeedLine(std::string& out, int target, int total) {
    out.clear();
    if (total > target) return;
    out += "NEED ";
    AppendNumber(out, target + 1 - total);
}

void ChaseInfo::WriteChaseLine(std::string& out, int target, int total, int wickets) {
    out.clear();
    AppendNumber(out, total);
    if (wickets >= kAllOut) {
        out += " all out";
    } else {
        out += '/';
        AppendNumber(out, wickets);
    }
    out += ", needed ";
    AppendNumber(out, target + 1);
}

void ChaseInfo::Start() {
    needLine_.reserve(kLineLength);
    chaseLine_.reserve(kLineLength);
    for (const std::string* path : {&needTextPath, &chaseTextPath})
        if (engine::Text* label = Label(*path)) label->ReserveText(kLineLength);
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
    needLine_.clear();
    chaseLine_.clear();
    if (chasing) {
        WriteNeedLine(needLine_, target, total);
        WriteChaseLine(chaseLine_, target, total, wickets);
    }
    Write(needTextPath, needLine_);
    Write(chaseTextPath, chaseLine_);
}

Text* ChaseInfo::Label(const std::string& path) const {
    SceneObject* node = object().Find(path);
    return node ? node->GetComponent<Text>() : nullptr;
}

void ChaseInfo::Write(const std::string& path, const std::string& text) {
    if (Text* label = Label(path)) label->SetText(text);
}
