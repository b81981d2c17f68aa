#pragma once
// An audio system with no device: it tracks what plays, for how long, and records each start.
#include "engine/audio/voice_audio.h"

namespace engine {

struct HeadlessVoice {
    const AudioSource* source;
    AudioClipPtr clip;
    double remaining;
    bool loop;
    bool oneShot;
};

class HeadlessAudio : public VoiceAudio<HeadlessVoice> {
public:
    void Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) override;
    void Advance(double realDelta) override;
    bool playsSamples() const override { return false; }

private:
    double now_ = 0.0;
};

}  // namespace engine
