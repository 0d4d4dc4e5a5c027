// A small additive synthesiser: notes with envelopes, bell and voice timbres, filtered noise,
// mixed into one mono track. Deterministic: its noise comes from a fixed-seed generator.
#pragma once

#include <cstdint>
#include <vector>

namespace assetgen {

inline constexpr int kSampleRate = 44100;

enum class Timbre {
    Sine,
    Soft,    // a few decaying harmonics: mallets, plucks
    Bell,    // two-operator FM with a fading index: coins, chimes
    Brass,   // bright harmonic stack
    Vowel,   // harmonics shaped by "ah" formants: voice-like cues
};

struct Envelope {
    double attack = 0.005;
    double decay = 0.2;     // time constant of the fall after the attack
    double sustain = 0.0;   // level held until the note ends
    double release = 0.05;  // fade after the note ends
};

double noteFrequency(int midiNote);

class Track {
public:
    // `wrap`: sound running past the end continues at the start, so the track loops seamlessly.
    Track(int sampleCount, bool wrap);
    static int samplesFor(double seconds);

    void addNote(double start, double duration, double frequency, Timbre timbre, Envelope env,
                 double gain);
    // A tone gliding from one frequency to another.
    void addGlide(double start, double duration, double from, double to, Timbre timbre,
                  Envelope env, double gain);
    // Noise through a low-pass filter whose cut-off moves from `fromHz` to `toHz`.
    void addNoise(double start, double duration, double fromHz, double toHz, Envelope env,
                  double gain);

    // The mixed samples, softly limited and scaled to the given peak.
    std::vector<float> finish(double peak) const;

private:
    void mix(long index, double value);

    std::vector<double> m_samples;
    bool m_wrap;
    std::uint32_t m_noiseState = 0x12345678u;
};

}  // namespace assetgen
