#pragma once
// An audio system with no device: it tracks what plays, for how long, and records each start.
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_output.h"

namespace engine {

class HeadlessAudio : public AudioOutput {
public:
    float masterVolume() const override { return master_; }
    void SetMasterVolume(float volume) override;
    const RecentHistory<PlayRecord>& played() const override { return played_; }
    void Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) override;
    void Stop(AudioSource& source) override;
    bool IsPlaying(const AudioSource& source) const override;
    void Advance(double realDelta) override;
    // Voices sounding now, over all sources.
    std::size_t voiceCount() const { return voices_.size(); }

private:
    struct Voice {
        const AudioSource* source;
        AudioClipPtr clip;
        double remaining;
        bool loop;
        bool oneShot;
    };
    float master_ = 1.0f;
    double now_ = 0.0;
    std::vector<Voice> voices_;
    RecentHistory<PlayRecord> played_;
};

}  // namespace engine
