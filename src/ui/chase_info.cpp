#include "ui/chase_info.h"

#include <cstdlib>
#include <string>

using namespace engine;

namespace {

// The whole label as a non-negative decimal integer, or -1.
int ReadNumber(const Text* label) {
    if (!label || label->text().empty()) return -1;
    const char* begin = label->text().c_str();
    char* end = nullptr;
    long value = std::strtol(begin, &end, 10);
    if (end == begin || *end != '\0' || value < 0 || value > 1000000) return -1;
    return static_cast<int>(value);
}

}  // namespace

std::string ChaseInfo::NeedLine(int target, int total) {
    if (target < 0 || total < 0 || total > target) return "";
    return "NEED " + std::to_string(target + 1 - total);
}

std::string ChaseInfo::ChaseLine(int target, int total, int wickets) {
    if (target < 0 || total < 0 || wickets < 0) return "";
    return std::to_string(total) + "/" + std::to_string(wickets) + ", needed " + std::to_string(target + 1);
}

void ChaseInfo::LateUpdate() {
    const int target = ReadNumber(targetRun), total = ReadNumber(totalRun), wickets = ReadNumber(outPlayerNum);
    // Labels change a few times a match; rewrite only then.
    if (target == shownTarget_ && total == shownTotal_ && wickets == shownWickets_) return;
    shownTarget_ = target;
    shownTotal_ = total;
    shownWickets_ = wickets;
    if (needText) needText->SetText(NeedLine(target, total));
    if (chaseText) chaseText->SetText(ChaseLine(target, total, wickets));
}
