#include "scenes/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <future>
#include <memory>
#include <string>

#include "platform/background.h"

namespace scenes {

namespace {

constexpr int kRate = 22050;
constexpr float kPi = 3.14159265f;

// A tiny deterministic noise source, so every run sounds the same.
struct Noise {
    std::uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
    // Noise with its hiss taken off (a one-pole low pass), for the body of a crowd's roar.
    float Low(float k) {
        low += k * (Next() - low);
        return low;
    }
    float low = 0.0f;
};

// A crowd roaring at `loudness`: a warm body of many voices with a little hiss, its loudness
// wavering, its peaks rounded off so a loud roar stays in range without a harsh edge.
float Roar(float t, float loudness, Noise& n) {
    const float voices = 2.6f * n.Low(0.25f) + 0.25f * n.Next();
    return std::tanh(loudness * voices * (0.85f + 0.15f * std::sin(2 * kPi * 2.3f * t)));
}

using Wave = float (*)(float t, Noise& n);

struct ClipDef {
    engine::AudioClipPtr SoundBank::*slot;
    const char* name;
    float seconds;
    Wave wave;
};

// Every clip of the bank, once: the synthesised bank and the silent one are made from this list,
// so both hold the same names and lengths.
const ClipDef kClips[] = {
    {&SoundBank::bounce, "Bounce", 0.12f,
     [](float t, Noise& n) {
         return std::exp(-t * 60.0f) * (0.6f * std::sin(2 * kPi * 180 * t) + 0.4f * n.Next());
     }},
    {&SoundBank::batHit, "BatHit", 0.25f,
     [](float t, Noise& n) {
         float body = std::sin(2 * kPi * 900 * t) + 0.5f * std::sin(2 * kPi * 1750 * t);
         return std::exp(-t * 35.0f) * (0.55f * body + 0.35f * n.Next());
     }},
    {&SoundBank::stumpsDown, "StumpsDown", 0.6f,
     [](float t, Noise& n) {
         // The fmod restarts the decay every 0.11 s, so the 0.6 s clip holds six knocks, the last
         // at 0.55 s.
         float knocks = std::sin(2 * kPi * 620 * t) * std::exp(-std::fmod(t, 0.11f) * 45.0f);
         return std::exp(-t * 6.0f) * (0.5f * knocks + 0.3f * n.Next());
     }},
    {&SoundBank::cheer, "Cheer", 2.2f,
     [](float t, Noise& n) {
         // Half a sine over the clip: silent at 0, full at 1.1 s, silent again at 2.2 s. The
         // divisor has to match the clip's length.
         float swell = std::sin(kPi * t / 2.2f);
         return 0.45f * swell * (n.Next() * (0.7f + 0.3f * std::sin(2 * kPi * 3 * t)));
     }},
    // Up with the ball off the bat, held while it runs to the rope, then dying away.
    {&SoundBank::roarFour, "RoarFour", 2.8f,
     [](float t, Noise& n) {
         const float up = std::min(t / 0.25f, 1.0f);
         const float down = t < 1.2f ? 1.0f : std::exp(-(t - 1.2f) * 1.6f) * (2.8f - t) / 1.6f;
         return Roar(t, 0.5f * up * down, n);
     }},
    // Louder from the start, surging again as the ball comes down in the stands, and dying away
    // slowly, well after the result is in.
    {&SoundBank::roarSix, "RoarSix", 4.4f,
     [](float t, Noise& n) {
         const float up = std::min(t / 0.3f, 1.0f);
         const float surge = 1.0f + 0.3f * std::exp(-(t - 1.6f) * (t - 1.6f) / 0.18f);
         const float down = t < 2.2f ? 1.0f : std::exp(-(t - 2.2f) * 0.9f) * (4.4f - t) / 2.2f;
         return Roar(t, 0.8f * up * surge * down, n);
     }},
    {&SoundBank::groan, "Groan", 1.6f,
     [](float t, Noise& n) {
         float pitch = 220.0f - 60.0f * t;
         float fade = std::sin(kPi * t / 1.6f);
         return 0.35f * fade * (0.5f * std::sin(2 * kPi * pitch * t) + 0.5f * n.Next());
     }},
    {&SoundBank::crowdLoop, "CrowdLoop", 3.0f,
     [](float t, Noise& n) { return 0.12f * n.Next() * (0.8f + 0.2f * std::sin(2 * kPi * 0.5f * t)); }},
    {&SoundBank::click, "Click", 0.05f,
     [](float t, Noise& n) {
         return std::exp(-t * 120.0f) * (0.5f * std::sin(2 * kPi * 2400 * t) + 0.2f * n.Next());
     }},
    // Four bars of a plucked arpeggio over a soft fifth.
    {&SoundBank::menuTheme, "MenuTheme", 8.0f,
     [](float t, Noise&) {
         static const float kNotes[] = {261.6f, 329.6f, 392.0f, 523.3f, 392.0f, 329.6f, 293.7f, 349.2f};
         const float beat = 0.25f;
         // At t = 2.6 the step is 10, so note 2 (392 Hz) sounds, 0.1 s into its pluck.
         const int step = static_cast<int>(t / beat) % 32;
         const float since = std::fmod(t, beat);
         float pluck = std::exp(-since * 9.0f) * std::sin(2 * kPi * kNotes[step % 8] * t);
         float pad = 0.3f * (std::sin(2 * kPi * 130.8f * t) + std::sin(2 * kPi * 196.0f * t));
         return 0.18f * pluck + 0.05f * pad;
     }},
};

std::shared_ptr<engine::AudioClip> Blank(const ClipDef& def) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = def.name;
    clip->length = def.seconds;
    clip->sampleRate = kRate;
    return clip;
}

SoundBank Build() {
    SoundBank s;
    for (const ClipDef& def : kClips) {
        auto clip = Blank(def);
        // The fraction is cut off: 0.25 s gives 5512 samples, not 5512.5.
        const int n = static_cast<int>(def.seconds * kRate);
        clip->samples.resize(static_cast<size_t>(n));
        // A fresh generator per clip keeps a clip's noise independent of its place in the table.
        Noise noise;
        for (int i = 0; i < n; ++i)
            clip->samples[static_cast<size_t>(i)] = def.wave(static_cast<float>(i) / kRate, noise);
        s.*def.slot = std::move(clip);
    }
    return s;
}

SoundBank BuildSilent() {
    SoundBank s;
    for (const ClipDef& def : kClips) s.*def.slot = Blank(def);
    return s;
}

// Synthesised on a worker thread from the first ask on.
const std::shared_future<SoundBank>& Synthesis() {
    // A shared_future lets get() be called repeatedly and returns a reference to the one stored
    // bank.
    static const std::shared_future<SoundBank> bank = std::async(engine::kBackgroundLaunch, Build).share();
    return bank;
}

}  // namespace

void SynthesiseSoundsAhead() { Synthesis(); }

const SoundBank& Sounds(const engine::AudioSystem& audio) {
    if (audio.playsSamples()) return Synthesis().get();
    static const SoundBank silent = BuildSilent();
    return silent;
}

}  // namespace scenes
