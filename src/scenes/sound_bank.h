#pragma once
// The game's sounds, synthesised once at first use (no sound files to ship or lose). An audio
// system that plays no samples gets the same clips, names and lengths, without the synthesis.
#include "platform/audio.h"

namespace scenes {

struct SoundBank {
    engine::AudioClipPtr bounce;      // ball on the pitch
    engine::AudioClipPtr batHit;      // leather on willow
    engine::AudioClipPtr stumpsDown;  // stumps and bails clattering
    engine::AudioClipPtr cheer;       // crowd roar
    engine::AudioClipPtr roarFour;    // the crowd up for a four
    engine::AudioClipPtr roarSix;     // louder and longer, for a six
    engine::AudioClipPtr groan;       // crowd's falling "ooh"
    engine::AudioClipPtr crowdLoop;   // murmur of a waiting crowd
    engine::AudioClipPtr click;       // a menu control pressed
    engine::AudioClipPtr menuTheme;   // the menu's music, looped
};

// The bank for `audio`: synthesised if it plays samples (waiting for the synthesis if it is still
// running), otherwise the same clips with no samples.
const SoundBank& Sounds(const engine::AudioSystem& audio);
// Starts the synthesis in the background, so it overlaps the window's start-up.
void SynthesiseSoundsAhead();

}  // namespace scenes
