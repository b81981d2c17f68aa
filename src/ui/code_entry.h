#pragma once
// PLAY A CODE: a keypad of the code's own characters; PLAY reads the typed code and starts its
// match (the side and seed it holds), or says what is wrong with it.
#include <string>

#include "platform/scene.h"
#include "platform/ui.h"

class MenuManager;

class CodeEntry : public engine::Behaviour {
public:
    // The typed code, and the answer to a code that does not read.
    engine::Text* display = nullptr;
    engine::Text* message = nullptr;
    MenuManager* menu = nullptr;

    void Type(char c);
    void Delete();
    // Starts the typed code's match; false, with the message shown, when it does not read.
    bool Submit();
    // Empty, as the panel opens.
    void Clear();
    const std::string& typed() const { return typed_; }

private:
    void Show();
    std::string typed_;
};
