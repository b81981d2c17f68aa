#pragma once
// The menu's RECORD screen (the career in figures and a chart of the last innings) and
// TOURNAMENT screen (choosing a side, then the bracket with every round and who went through).
#include "platform/scene.h"

#include <functional>

#include "platform/ui.h"

class MenuManager;
class RecordScreen;
class TournamentScreen;
class CodeEntry;

namespace scenes {

inline constexpr const char* kRecordScreenPath = "Canvas/RecordScreen";
inline constexpr const char* kTournamentScreenPath = "Canvas/TournamentScreen";
inline constexpr const char* kRecordButtonPath = "Canvas/TitleScreen/RecordButton";
inline constexpr const char* kTournamentButtonPath = "Canvas/TitleScreen/TournamentButton";
inline constexpr const char* kPlayCodeButtonPath = "Canvas/TeamScreen/PlayCodeButton";
inline constexpr const char* kCodePanelPath = "Canvas/CodePanel";

// Builds under `screen` (the menu puts its back button there too).
RecordScreen* BuildRecordScreen(engine::Scene& scene, engine::SceneObject* screen);
// `bind` gives a control its action (the menu's way: a click, then the action).
TournamentScreen* BuildTournamentScreen(engine::Scene& scene, engine::SceneObject* screen, MenuManager* menu,
                                        const std::function<void(engine::Button*, std::function<void()>)>& bind);

// PLAY A CODE on the team screen, and the keypad panel it opens over the canvas.
CodeEntry* BuildCodePanel(engine::Scene& scene, engine::SceneObject* canvas, engine::SceneObject* teamScreen,
                          MenuManager* menu, const std::function<void(engine::Button*, std::function<void()>)>& bind);

}  // namespace scenes
