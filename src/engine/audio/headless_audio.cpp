/*
 * Times voices by clip length alone: a start stores the seconds left, and each advance counts them
 * down and drops voices that have run out.
 */
#include "engine/audio/headless_audio.h"

#include <algorithm>

namespace engine {

void HeadlessAudio::Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) {
    if (!clip) return;
    AddVoice(source, *clip, volume,
             {&source, clip, static_cast<double>(clip->length), !oneShot && source.loop(), oneShot}, now_);
}

void HeadlessAudio::Advance(double realDelta) {
    now_ += realDelta;
    for (HeadlessVoice& v : voices_)
        if (!v.loop) v.remaining -= realDelta;
    // The tolerance absorbs rounding left by repeated subtraction, which could otherwise hold a
    // voice one frame longer.
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const HeadlessVoice& v) { return !v.loop && v.remaining <= 1e-9; }),
                  voices_.end());
}

}  // namespace engine
