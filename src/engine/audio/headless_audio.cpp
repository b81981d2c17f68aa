#include "engine/audio/headless_audio.h"

#include <algorithm>

namespace engine {

void HeadlessAudio::SetMasterVolume(float volume) { master_ = std::clamp(volume, 0.0f, 1.0f); }

void HeadlessAudio::Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) {
    if (!clip) return;
    // A source has one main voice; playing again restarts it, while one-shots stack over it.
    if (!oneShot)
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [&source](const Voice& v) { return v.source == &source && !v.oneShot; }),
                      voices_.end());
    voices_.push_back({&source, clip, static_cast<double>(clip->length), !oneShot && source.loop(), oneShot});
    played_.push_back({clip->name, source.object().Path(), volume, oneShot, now_});
}

void HeadlessAudio::Stop(AudioSource& source) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [&source](const Voice& v) { return v.source == &source; }),
                  voices_.end());
}

bool HeadlessAudio::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&source](const Voice& v) { return v.source == &source; });
}

void HeadlessAudio::Advance(double realDelta) {
    now_ += realDelta;
    for (Voice& v : voices_)
        if (!v.loop) v.remaining -= realDelta;
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const Voice& v) { return !v.loop && v.remaining <= 1e-9; }),
                  voices_.end());
}

}  // namespace engine
