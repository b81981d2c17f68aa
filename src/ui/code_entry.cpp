/*
 * Edits typed_ one character at a time and redraws it after each change, also blanking the message
 * so an old error goes with the next key. A successful Submit stores the seed before it asks the
 * menu to load the game.
 */
#include "ui/code_entry.h"

#include "core/static_manager.h"
#include "modes/match_code.h"
#include "modes/team_db.h"
#include "platform/ui.h"
#include "ui/menu_manager.h"

namespace {
constexpr std::size_t kCodeChars = 8;
}

void CodeEntry::Show() {
    std::string shown;
    for (std::size_t i = 0; i < kCodeChars; ++i) {
        // The dash is only drawn, never stored in typed_: "AB1" shows as "AB1_-____".
        if (i == 4) shown += '-';
        shown += i < typed_.size() ? typed_[i] : '_';
    }
    if (display) display->SetText(shown);
}

void CodeEntry::Clear() {
    typed_.clear();
    if (message) message->SetText("");
    Show();
}

void CodeEntry::Type(char c) {
    // A ninth character is dropped, though the message still clears.
    if (typed_.size() < kCodeChars) typed_ += c;
    if (message) message->SetText("");
    Show();
}

void CodeEntry::Delete() {
    if (!typed_.empty()) typed_.pop_back();
    if (message) message->SetText("");
    Show();
}

bool CodeEntry::Submit() {
    std::string error;
    std::optional<MatchCode> code = MatchCode::Parse(typed_, error);
    if (!code) {
        // The reader's words, without the typed text it quotes.
        const std::size_t colon = error.find(": ");
        if (message) message->SetText(colon == std::string::npos ? error : error.substr(colon + 2));
        return false;
    }
    StaticManager::nextMatchSeed = code->seed;
    menu->LoadGame(TeamDb().teams[static_cast<std::size_t>(code->side)].teamName);
    return true;
}
