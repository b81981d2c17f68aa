#pragma once
// What the headless and the mixing audio systems keep alike: the master volume, the record of
// every start, and the voices by source. `Voice` carries at least `source` and `oneShot`.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

template <class Voice>
class VoiceAudio : public AudioOutput {
public:
    // The record's slots and the voice list are made up front: sounds start in play, where
    // nothing may allocate.
    VoiceAudio() {
        played_.Preallocate([](PlayRecord& r) {
            r.clip.reserve(kReservedName);
            r.source.reserve(kReservedName);
        });
        voices_.reserve(kReservedVoices);
    }
    float masterVolume() const override { return master_; }
    void SetMasterVolume(float volume) override { master_ = std::clamp(volume, 0.0f, 1.0f); }
    const RecentHistory<PlayRecord>& played() const override { return played_; }
    void Stop(AudioSource& source) override {
        voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                     [&source](const Voice& v) { return v.source == &source; }),
                      voices_.end());
    }
    bool IsPlaying(const AudioSource& source) const override {
        return std::any_of(voices_.begin(), voices_.end(), [&source](const Voice& v) { return v.source == &source; });
    }
    // Voices sounding now, over all sources.
    std::size_t voiceCount() const { return voices_.size(); }

protected:
    // Adds `voice` for `source`'s `clip` and records the start at `now`. A source has one main
    // voice; playing again restarts it, while one-shots stack over it.
    void AddVoice(AudioSource& source, const AudioClip& clip, float volume, Voice voice, double now) {
        if (!voice.oneShot)
            voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                         [&source](const Voice& v) { return v.source == &source && !v.oneShot; }),
                          voices_.end());
        PlayRecord& record = played_.PushSlot();
        record.clip.assign(clip.name);
        record.source.clear();
        source.object().AppendPath(record.source);
        record.volume = volume;
        record.oneShot = voice.oneShot;
        record.realTime = now;
        voices_.push_back(std::move(voice));
    }

    static constexpr std::size_t kReservedName = 47;
    static constexpr std::size_t kReservedVoices = 32;
    float master_ = 1.0f;
    std::vector<Voice> voices_;

private:
    RecentHistory<PlayRecord> played_;
};

}  // namespace engine
