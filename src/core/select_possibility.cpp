/*
 * Turns a colour name into a state, moves three stacks to that state's row of positions and sets
 * both animators going. The hitter stays frozen until then.
 */
#include "core/select_possibility.h"

#include <array>

#include "platform/random.h"

using namespace engine;

void SelectPossibility::Start() {
    // Frozen until a colour is chosen.
    hitter->SetSpeed(0.0f);
}

void SelectPossibility::HitStart(const std::string& possible) {
    if (!start) return;
    // The upper bound is exclusive: Green gives 0 or 1, Orange 2 or 3.
    if (possible == "Green") state = random().Range(0, 2);
    else if (possible == "Orange") state = random().Range(2, 4);
    else if (possible == "Red") state = 5;
    // An unknown name keeps the previous state and still runs the selector.
    HitSelector();
}

void SelectPossibility::HitSelector() {
    if (state < 0 || state > 6) return;
    const std::array<std::array<SceneObject*, 3>, 6> rows{{
        {pos1_1, pos1_2, pos1_3},
        {pos2_1, pos2_2, pos2_3},
        {pos3_1, pos3_2, pos3_3},
        {pos4_1, pos4_2, pos4_3},
        {pos5_1, pos5_2, pos5_3},
        {pos6_1, pos6_2, pos6_3},
    }};
    // Rows by state: 0 -> 1, 1 and 2 -> 2, then each state its own row.
    static constexpr std::array<int, 7> kRowOfState{1, 2, 2, 3, 4, 5, 6};
    // State 5 maps to row 5, so index 4: the pos5 positions.
    const auto& row = rows[kRowOfState[state] - 1];
    stack1->SetPosition(row[0]->position());
    stack2->SetPosition(row[1]->position());
    stack3->SetPosition(row[2]->position());
    hitter->SetSpeed(kHitterSpeed);
    pitcher->SetApplyRootMotion(true);
    pitcher->SetTrigger("isThrow");
}
