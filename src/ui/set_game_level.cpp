/*
 * Reduces a tile's name to its bare index and shows that index plus one as the caption.
 */
#include "ui/set_game_level.h"

#include <string>

#include "platform/log.h"

using namespace engine;

namespace {

void RemoveAll(std::string& s, const std::string& part) {
    // Searching again from the same position works because erase moves the remaining text down to
    // it.
    for (std::size_t at = s.find(part); at != std::string::npos; at = s.find(part, at))
        s.erase(at, part.size());
}

}  // namespace

void SetGameLevel::Start() {
    SceneObject& tile = object();
    for (SceneObject* child : tile.children()) {
        if (child->name() == "Text") {
            levelCount = child->GetComponent<Text>();
            break;
        }
    }
    std::string name = tile.name();
    RemoveAll(name, kTilePrefix);
    RemoveAll(name, ")");
    tile.SetName(name);

    std::size_t used = 0;
    int index = -1;
    try {
        index = std::stoi(name, &used);
    } catch (...) {
    }
    // A name with no leading number throws and leaves index at -1; "7a" parses as 7 but uses one
    // character of two, so it is refused too.
    if (used != name.size() || name.empty() || index < 0) {
        // A scene fault: the tile keeps the caption it was built with.
        log().Warning("level tile \"" + name + "\" is not named by a number");
        return;
    }
    if (levelCount) levelCount->SetText(std::to_string(index + 1));
}
