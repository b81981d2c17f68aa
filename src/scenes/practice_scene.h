#pragma once
// Paths of the practice scene's controls, for the simulator and tests.
namespace scenes {

// The colour controls, by the text each passes to SelectPossibility.HitStart.
inline constexpr const char* kPracticeColours[3] = {"Green", "Orange", "Red"};
inline constexpr const char* kPracticeColoursPath = "Canvas/Colours/";
inline constexpr const char* kPracticeAgainPath = "Canvas/BowlAgain";
inline constexpr const char* kPracticeLobPath = "Canvas/Lob";
inline constexpr const char* kPracticeMenuPath = "Canvas/MenuButton";

}  // namespace scenes
