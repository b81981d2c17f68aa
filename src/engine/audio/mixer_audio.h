#pragma once
// An audio system that mixes its voices into samples for a device. It records every start the
// way the headless system does; the window backend pulls mixed samples each frame.
#include "engine/audio/voice_audio.h"

namespace engine {

struct MixerVoice {
    const AudioSource* source;
    AudioClipPtr clip;
    double position;  // in clip samples
    bool loop;
    bool oneShot;
    float volume;  // one-shots only
};

class MixerAudio : public VoiceAudio<MixerVoice> {
public:
    explicit MixerAudio(int outputRate = 44100) : outputRate_(outputRate) {}
    void Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) override;

    // With no device pulling samples, voices still run out on real time.
    void Advance(double realDelta) override;
    void SetDeviceDriven(bool on) { deviceDriven_ = on; }

    int outputRate() const { return outputRate_; }
    // Mixes the next `frames` mono samples at the output rate into `out` (overwritten), and
    // moves every voice on. A source's own clip follows the source's current volume, so a music
    // slider is heard at once; one-shots keep the volume they started with. Everything is
    // scaled by the master volume.
    void Mix(float* out, int frames);
    // Advances voices without producing sound (no device).
    void Skip(int frames);
    // Wall-clock seconds of mixed output so far, for the play records.
    double now() const { return static_cast<double>(mixedFrames_) / outputRate_; }

private:
    void Render(float* out, int frames);
    int outputRate_;
    bool deviceDriven_ = false;
    long long mixedFrames_ = 0;
};

}  // namespace engine
