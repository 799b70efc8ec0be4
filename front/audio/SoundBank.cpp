#include "front/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace front {

namespace {

constexpr float kRate = static_cast<float>(SoundBank::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kAttack = 0.002f; // seconds: a softer start than a step, which would click

using Samples = std::vector<float>;

Samples silence(float seconds) {
    return Samples(static_cast<size_t>(seconds * kRate), 0.0f);
}

float envelope(float t, float decay) {
    return std::min(1.0f, t / kAttack) * std::exp(-t / decay);
}

// A sine from `start` seconds on whose pitch glides exponentially from `from` to `to` Hz over `glide` s.
void addTone(Samples& out, float start, float from, float to, float glide, float decay, float gain) {
    float phase = 0.0f;
    for (size_t i = static_cast<size_t>(start * kRate); i < out.size(); ++i) {
        const float t = static_cast<float>(i) / kRate - start;
        const float freq = t < glide ? from * std::pow(to / from, t / glide) : to;
        phase += kTwoPi * freq / kRate;
        out[i] += gain * envelope(t, decay) * std::sin(phase);
    }
}

void addTone(Samples& out, float start, float freq, float decay, float gain) {
    addTone(out, start, freq, freq, 0.0f, decay, gain);
}

// White noise through a one-pole low-pass (`smoothing` 0 is white, near 1 is a rumble); the same noise on
// every run.
void addNoise(Samples& out, float decay, float smoothing, float gain) {
    uint32_t state = 0x2545F491u;
    float filtered = 0.0f;
    for (size_t i = 0; i < out.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const float white = static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
        filtered = smoothing * filtered + (1.0f - smoothing) * white;
        out[i] += gain * envelope(static_cast<float>(i) / kRate, decay) * filtered;
    }
}

// Loudest sample at kPeak, and the tail faded to zero so that the end never clicks.
void finish(Samples& out) {
    constexpr size_t fade = static_cast<size_t>(0.005f * kRate);
    for (size_t i = 0; i < fade && i < out.size(); ++i)
        out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
    float peak = 0.0f;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    if (peak > 0.0f)
        for (float& s : out)
            s *= SoundBank::kPeak / peak;
}

// Two bright notes, the second ringing on.
Samples coin() {
    Samples s = silence(0.45f);
    addTone(s, 0.0f, 1975.5f, 0.04f, 0.7f);
    addTone(s, 0.07f, 2637.0f, 0.12f, 1.0f);
    addTone(s, 0.07f, 5274.0f, 0.05f, 0.15f);
    return s;
}

// A sharp strike, a dull thud and the metal ringing in partials that are not harmonics.
Samples hammer() {
    Samples s = silence(0.5f);
    addNoise(s, 0.008f, 0.2f, 1.0f);
    addTone(s, 0.0f, 160.0f, 0.04f, 0.9f);
    addTone(s, 0.0f, 1250.0f, 0.12f, 0.35f);
    addTone(s, 0.0f, 3100.0f, 0.08f, 0.25f);
    addTone(s, 0.0f, 4700.0f, 0.06f, 0.15f);
    return s;
}

// A heavy low thump that sags in pitch, with a muffled clank.
Samples press() {
    Samples s = silence(0.4f);
    addTone(s, 0.0f, 110.0f, 45.0f, 0.12f, 0.09f, 1.0f);
    addNoise(s, 0.05f, 0.85f, 1.2f);
    addTone(s, 0.0f, 620.0f, 0.03f, 0.2f);
    return s;
}

// A quick upward blip.
Samples pop() {
    Samples s = silence(0.14f);
    addTone(s, 0.0f, 300.0f, 900.0f, 0.05f, 0.03f, 1.0f);
    addNoise(s, 0.004f, 0.5f, 0.2f);
    return s;
}

// A tiny tick.
Samples click() {
    Samples s = silence(0.03f);
    addNoise(s, 0.0015f, 0.3f, 0.6f);
    addTone(s, 0.0f, 2500.0f, 0.006f, 1.0f);
    return s;
}

// A rising bell arpeggio: each note a fundamental with a faint bell partial.
Samples chime() {
    Samples s = silence(0.9f);
    const float notes[] = {1046.5f, 1318.5f, 1568.0f};
    for (int i = 0; i < 3; ++i) {
        const float start = 0.08f * static_cast<float>(i);
        addTone(s, start, notes[i], 0.35f, 1.0f);
        addTone(s, start, notes[i] * 2.76f, 0.12f, 0.2f);
    }
    return s;
}

// Two low, dull notes stepping down: a soft "not yet" that does not scold (low and short, it sounds
// quieter than the bright coin at the same peak).
Samples refused() {
    Samples s = silence(0.3f);
    addTone(s, 0.0f, 392.0f, 370.0f, 0.09f, 0.06f, 1.0f);
    addTone(s, 0.11f, 311.0f, 294.0f, 0.12f, 0.08f, 1.0f);
    return s;
}

Samples make(Sound sound) {
    switch (sound) {
    case Sound::Coin:
        return coin();
    case Sound::Hammer:
        return hammer();
    case Sound::Press:
        return press();
    case Sound::Pop:
        return pop();
    case Sound::Click:
        return click();
    case Sound::Chime:
        return chime();
    case Sound::Refused:
        return refused();
    }
    return {};
}

} // namespace

SoundBank::SoundBank() {
    for (Sound sound : kAllSounds) {
        Samples s = make(sound);
        finish(s);
        samples_[static_cast<size_t>(sound)] = std::move(s);
    }
}

} // namespace front
