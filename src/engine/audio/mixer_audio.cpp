/*
 * Turns the playing voices into mono samples by stepping each one through its clip. Mix and Skip
 * share one loop, where a null buffer means silence, so voices move on and end alike in both. The
 * count of rendered frames is also the clock that stamps each start.
 */
#include "engine/audio/mixer_audio.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A clip's length in its own samples, also for clips that carry no samples.
double ClipSamples(const AudioClip& clip) {
    if (!clip.samples.empty()) return static_cast<double>(clip.samples.size());
    return static_cast<double>(clip.length) * clip.sampleRate;
}

}  // namespace

void MixerAudio::Start(AudioSource& source, const AudioClipPtr& clip, float volume, bool oneShot) {
    if (!clip) return;
    AddVoice(source, *clip, volume, {&source, clip, 0.0, !oneShot && source.loop(), oneShot, volume}, now());
}

void MixerAudio::Advance(double realDelta) {
    // Adding 0.5 rounds to the nearest frame: 1/60 s at 44100 is 735 frames.
    if (!deviceDriven_) Skip(static_cast<int>(realDelta * outputRate_ + 0.5));
}

void MixerAudio::Mix(float* out, int frames) { Render(out, frames); }

void MixerAudio::Skip(int frames) { Render(nullptr, frames); }

void MixerAudio::Render(float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::fill(out, out + frames, 0.0f);
    for (MixerVoice& v : voices_) {
        const AudioClip& clip = *v.clip;
        const double total = ClipSamples(clip);
        // Clip samples per output frame: a 22050 clip played at 44100 moves 0.5 each time.
        const double step = static_cast<double>(clip.sampleRate) / outputRate_;
        if (total <= 0.0 || step <= 0.0) {
            // Putting the position at the end lets the erase below remove the voice, unless it
            // loops.
            v.position = total;
            continue;
        }
        const float gain = (v.oneShot ? v.volume : v.source->volume()) * master_;
        const bool audible = out && !clip.samples.empty() && gain > 0.0f;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= total) {
                if (!v.loop) break;
                // Keeps the fraction past the end, so loops stay in time: 100.5 in a 100-sample
                // clip continues at 0.5.
                v.position = std::fmod(v.position, total);
            }
            if (audible) {
                // Linear interpolation between neighbouring clip samples.
                const size_t n = clip.samples.size();
                auto k = static_cast<size_t>(v.position);
                float frac = static_cast<float>(v.position - static_cast<double>(k));
                float a = clip.samples[k];
                // The last sample blends into the first when looping, otherwise into silence.
                float b = k + 1 < n ? clip.samples[k + 1] : (v.loop ? clip.samples[0] : 0.0f);
                out[i] += (a + (b - a) * frac) * gain;
            }
            v.position += step;
        }
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](const MixerVoice& v) { return !v.loop && v.position >= ClipSamples(*v.clip); }),
                  voices_.end());
    // Clamped only after all voices are summed, since together they can exceed the range.
    if (out)
        for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    mixedFrames_ += frames;
}

}  // namespace engine
