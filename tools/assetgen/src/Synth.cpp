/*
 * Turns notes, glides and noise into samples summed in one buffer of doubles, which finish()
 * converts to limited, scaled floats. A plain note is a glide between equal frequencies; tones and
 * noise both take their length from soundingSeconds(), shape their samples with envelopeAt() and
 * add them through mix(). Noise calls share one generator state that runs on from call to call, so
 * changing their order changes the sound.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

// Rises linearly to 1, then falls exponentially towards the sustain level. With the default
// envelope the level at t = 0.205 is exp(-1), about 0.37. An attack of 0 skips the division,
// because t starts at 0.
double envelopeAt(const Envelope& env, double t, double duration) {
    double level;
    if (t < env.attack) {
        level = t / env.attack;
    } else {
        level = env.sustain + (1.0 - env.sustain) * std::exp(-(t - env.attack) / env.decay);
    }
    if (t > duration) {
        // This factor is 1 at t == duration and multiplies the level already reached, so the
        // release starts without a jump.
        level *= std::exp(-(t - duration) / env.release);
    }
    return level;
}

// How long a note sounds, tail included, until it has faded below hearing.
double soundingSeconds(const Envelope& env, double duration) {
    // Seven release constants leave about 0.1% of the level. Without sustain the decay alone may
    // end the note sooner: a 3 s note with the default envelope stops at 1.805 s, not 3.35 s.
    const double withRelease = duration + env.release * 7;
    return env.sustain > 0 ? withRelease : std::min(withRelease, env.attack + env.decay * 9);
}

// One sample of the timbre at the phase (in cycles) and time since the note began.
double timbreSample(Timbre timbre, double phase, double t, double frequency) {
    const double w = 2 * M_PI * phase;
    switch (timbre) {
        case Timbre::Sine:
            return std::sin(w);
        case Timbre::Soft:
            return std::sin(w) + 0.35 * std::exp(-t * 8) * std::sin(2 * w) + 0.15 * std::exp(-t * 14) * std::sin(3 * w);
        case Timbre::Bell: {
            // The modulation fades from 2.2 to about 0.11 after 0.6 s, so a bright strike rings
            // out as almost a pure sine.
            const double index = 2.2 * std::exp(-t * 5);
            return std::sin(w + index * std::sin(w * 3.5));
        }
        case Timbre::Brass: {
            double sum = 0;
            for (int k = 1; k <= 8; ++k) {
                sum += std::sin(k * w) / k * (k <= 3 ? 1.0 : 0.7);
            }
            return sum * 0.6;
        }
        case Timbre::Vowel: {
            double sum = 0;
            // Harmonics stop below 4000 Hz: 220 Hz gets 18 of them. The frequency must be
            // positive, since at zero this condition would stay true.
            for (int k = 1; k * frequency < 4000; ++k) {
                const double f = k * frequency;
                const double d1 = (f - 750) / 180, d2 = (f - 1200) / 220, d3 = (f - 2600) / 300;
                const double f1 = std::exp(-d1 * d1);
                const double f2 = 0.6 * std::exp(-d2 * d2);
                const double f3 = 0.25 * std::exp(-d3 * d3);
                sum += (0.15 + f1 + f2 + f3) * std::sin(k * w) / std::sqrt(k);
            }
            return sum * 0.5;
        }
    }
    return 0;
}

}  // namespace

double noteFrequency(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

Track::Track(int sampleCount, bool wrap) : m_samples(static_cast<size_t>(sampleCount), 0.0), m_wrap(wrap) {}

int Track::samplesFor(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

void Track::mix(long index, double value) {
    const long n = static_cast<long>(m_samples.size());
    if (m_wrap) {
        // The remainder of a negative index is negative in C++, hence the second step: with n =
        // 100, index -1 lands on 99.
        m_samples[static_cast<size_t>(((index % n) + n) % n)] += value;
    } else if (index >= 0 && index < n) {
        m_samples[static_cast<size_t>(index)] += value;
    }
}

void Track::addNote(double start, double duration, double frequency, Timbre timbre, Envelope env,
                    double gain) {
    addGlide(start, duration, frequency, frequency, timbre, env, gain);
}

void Track::addGlide(double start, double duration, double from, double to, Timbre timbre,
                     Envelope env, double gain) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(soundingSeconds(env, duration) * kSampleRate);
    const bool gliding = from != to;
    double phase = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // The pitch moves by equal ratios, so 200 to 800 Hz passes 400 Hz half-way, then holds its
        // target through the release. The tiny minimum avoids dividing by a zero duration.
        const double frequency =
            gliding ? from * std::pow(to / from, std::min(1.0, t / std::max(duration, 1e-6))) : from;
        mix(first + i, gain * envelopeAt(env, t, duration) * timbreSample(timbre, phase, t, frequency));
        // Adding up the phase keeps the wave continuous while the frequency changes.
        phase += frequency / kSampleRate;
        phase -= std::floor(phase);
    }
}

void Track::addNoise(double start, double duration, double fromHz, double toHz, Envelope env,
                     double gain) {
    const long first = std::lround(start * kSampleRate);
    const long count = std::lround(soundingSeconds(env, duration) * kSampleRate);
    double low = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = std::min(1.0, t / std::max(duration, 1e-6));
        const double cutoff = fromHz * std::pow(toHz / fromHz, progress);
        // Coefficient of a one-pole low-pass: a 1000 Hz cut-off gives about 0.13, so each sample
        // moves `low` 13% of the way to the noise.
        const double alpha = 1 - std::exp(-2 * M_PI * cutoff / kSampleRate);
        m_noiseState = m_noiseState * 1664525u + 1013904223u;
        // The upper 24 bits, scaled to run from -1 to just below 1.
        const double white = static_cast<double>(m_noiseState >> 8) / (1 << 23) - 1.0;
        low += alpha * (white - low);
        mix(first + i, gain * envelopeAt(env, t, duration) * low);
    }
}

std::vector<float> Track::finish(double peak) const {
    // The small floor keeps a silent track from dividing by zero. Measuring after tanh matches
    // what is written below.
    double loudest = 1e-9;
    for (const double s : m_samples) {
        loudest = std::max(loudest, std::abs(std::tanh(s)));
    }
    // A short fade keeps a one-shot sound that is cut at its end from clicking.
    const size_t fade = m_wrap ? 0 : std::min<size_t>(m_samples.size(), kSampleRate / 50);
    std::vector<float> out;
    out.reserve(m_samples.size());
    for (size_t i = 0; i < m_samples.size(); ++i) {
        const size_t left = m_samples.size() - 1 - i;
        // The fade covers the last 882 samples (20 ms) and reaches exactly 0 on the final one.
        const double gain = left < fade ? static_cast<double>(left) / fade : 1.0;
        out.push_back(static_cast<float>(std::tanh(m_samples[i]) / loudest * peak * gain));
    }
    return out;
}

}  // namespace assetgen
