/*
 * On its first update, writes the quick match's code into the label at labelPath, or blanks the
 * label when there is no match or code.
 */
#include "ui/match_code_label.h"

#include "core/static_manager.h"
#include "modes/quick_match_manager.h"
#include "platform/ui.h"

using namespace engine;

void MatchCodeLabel::Update() {
    if (written_) return;
    // Set before the lookup, so a label not found is not searched for again.
    written_ = true;
    SceneObject* node = object().Find(labelPath);
    Text* label = node ? node->GetComponent<Text>() : nullptr;
    if (!label) return;
    const QuickMatchManager* match = StaticManager::quickMatchManager;
    const std::string code = match ? match->MatchCodeText() : "";
    label->SetText(code.empty() ? "" : "MATCH CODE  " + code);
}
