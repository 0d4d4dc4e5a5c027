/*
 * Synthesises the sound effects and the music loop from notes, glides and noise, and writes them
 * as MP3 files. Each effect is a function that builds a Track of fixed length and layers sounds on
 * it at times given in seconds. writeSounds walks a table of file names and such functions,
 * finishing, encoding and writing one track after another, then does the same for the music.
 * Nothing is read from outside and the one random-looking sequence starts from a fixed seed, so
 * the notes are the same on every run.
 */
#include "Sounds.h"

#include <cmath>
#include <string>
#include <vector>

#include "Mp3Encoder.h"
#include "Synth.h"

namespace assetgen {

namespace {

constexpr int kEffectKbps = 96;
constexpr int kMusicKbps = 128;
constexpr int kFrameSamples = 1152;  // one MP3 frame: the loop is a whole number of them

// With a sustain level of zero the sound dies away by itself after the decay, however long the
// note is. held below keeps a level until the note ends and then releases it.
Envelope pluck(double decay) { return {0.003, decay, 0.0, 0.05}; }
Envelope held(double attack, double level, double release) { return {attack, 0.3, level, release}; }

// Note i starts at start + i * step, so the last begins at start + (size - 1) * step. An empty
// list adds nothing. The track must be long enough for the last note and its tail.
void addArpeggio(Track& t, double start, double step, const std::vector<int>& notes, Timbre timbre,
                 double decay, double gain) {
    for (size_t i = 0; i < notes.size(); ++i) {
        t.addNote(start + i * step, step, noteFrequency(notes[i]), timbre, pluck(decay), gain);
    }
}

// A very short high tone gives the click its pitch, and 4 milliseconds of noise give it its edge.
Track click() {
    Track t(Track::samplesFor(0.06), false);
    t.addNote(0, 0.01, 1900, Timbre::Sine, pluck(0.008), 0.8);
    t.addNoise(0, 0.004, 6000, 3000, pluck(0.002), 0.5);
    return t;
}

// Two soft notes, the second seven semitones higher and starting just after the first has had its
// 0.03 seconds.
Track clickButton() {
    Track t(Track::samplesFor(0.15), false);
    t.addNote(0, 0.03, noteFrequency(76), Timbre::Soft, pluck(0.03), 0.7);
    t.addNote(0.035, 0.05, noteFrequency(83), Timbre::Soft, pluck(0.04), 0.6);
    return t;
}

Track clickCup() {
    Track t(Track::samplesFor(0.6), false);
    t.addNote(0, 0.4, noteFrequency(91), Timbre::Bell, pluck(0.18), 0.6);
    t.addNote(0.01, 0.4, noteFrequency(96), Timbre::Sine, pluck(0.12), 0.25);
    return t;
}

Track coinShower() {
    Track t(Track::samplesFor(1.8), false);
    std::uint32_t seed = 777;
    for (int i = 0; i < 26; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which this generator relies on. Time and pitch use
        // upper bits because the low bits of such a sequence repeat quickly.
        seed = seed * 1664525u + 1013904223u;
        // Coins are 0.04 seconds apart with up to 0.03 of jitter, so they stay in order. The last
        // falls at 1.03 at the latest, before the closing arpeggio at 1.1.
        const double when = 0.04 * i + (seed >> 24) / 255.0 * 0.03;
        const int note = 93 + static_cast<int>((seed >> 16) % 8);
        t.addNote(when, 0.08, noteFrequency(note), Timbre::Bell, pluck(0.09), 0.35);
    }
    addArpeggio(t, 1.1, 0.06, {84, 88, 91, 96}, Timbre::Bell, 0.3, 0.4);
    return t;
}

Track respin() {
    Track t(Track::samplesFor(1.0), false);
    // The glide rises for half a second under the arpeggio, whose sixth note starts at 0.05 + 5 *
    // 0.09 = 0.5, just as the glide ends.
    t.addGlide(0, 0.5, 300, 1200, Timbre::Sine, held(0.02, 0.5, 0.1), 0.25);
    addArpeggio(t, 0.05, 0.09, {72, 76, 79, 84, 88, 91}, Timbre::Bell, 0.2, 0.45);
    return t;
}

Track slideStop() {
    Track t(Track::samplesFor(0.4), false);
    t.addGlide(0, 0.2, 160, 70, Timbre::Sine, pluck(0.09), 0.9);
    t.addNoise(0, 0.03, 3000, 600, pluck(0.02), 0.6);
    return t;
}

Track reelsSpinning() {
    Track t(Track::samplesFor(3.4), false);
    const double step = 1.0 / 14;
    for (int i = 0; i * step < 3.1; ++i) {
        // Ticks come 14 to the second and fade over the last 0.3 seconds: at 3.0 the factor is 0.1
        // / 0.3, about a third.
        const double fade = i * step > 2.8 ? (3.1 - i * step) / 0.3 : 1.0;
        t.addNoise(i * step, 0.008, 4500, 1500, pluck(0.006), 0.45 * fade);
        t.addNote(i * step, 0.01, 1400, Timbre::Sine, pluck(0.005), 0.12 * fade);
    }
    // Here 74 is a frequency passed straight to addNote, not a note number for noteFrequency.
    t.addNote(0, 3.0, 74, Timbre::Soft, held(0.15, 0.6, 0.3), 0.3);
    for (int bar = 0; bar < 6; ++bar) {
        // Six bars of four notes, 0.125 seconds each, fill the 3 seconds of the hum. The first
        // note alternates between 72 and 74.
        addArpeggio(t, bar * 0.5, 0.125, {72 + bar % 2 * 2, 76, 79, 76}, Timbre::Soft, 0.08, 0.12);
    }
    return t;
}

Track reelStop() {
    Track t(Track::samplesFor(0.3), false);
    t.addNoise(0, 0.02, 2500, 400, pluck(0.025), 0.9);
    t.addGlide(0, 0.08, 220, 110, Timbre::Sine, pluck(0.05), 0.7);
    return t;
}

Track ticketFly() {
    Track t(Track::samplesFor(0.9), false);
    t.addNoise(0, 0.6, 400, 5000, held(0.15, 0.7, 0.1), 0.5);
    t.addGlide(0.05, 0.55, 600, 1800, Timbre::Sine, held(0.1, 0.6, 0.08), 0.25);
    // The bell waits until the glide is over at 0.05 + 0.55 = 0.6.
    t.addNote(0.62, 0.2, noteFrequency(96), Timbre::Bell, pluck(0.15), 0.35);
    return t;
}

// The variant indexes melodies unchecked, so it must be 0, 1 or 2. The track length follows the
// melody: six notes at 0.11 plus 1.4 seconds for the closing chord give 2.06.
Track fanfare(int variant) {
    static const std::vector<int> melodies[] = {
        {72, 76, 79, 84, 79, 84},
        {67, 71, 74, 79, 83, 86, 91, 86, 91},
        {72, 72, 72, 77, 81, 84, 81, 84, 89},
    };
    const std::vector<int>& melody = melodies[variant];
    const double step = variant == 2 ? 0.13 : 0.11;
    Track t(Track::samplesFor(step * melody.size() + 1.4), false);
    addArpeggio(t, 0, step, melody, variant == 2 ? Timbre::Brass : Timbre::Bell, 0.25, 0.4);
    const double end = step * melody.size();
    // The chord is a major one built an octave below the last melody note, so its top note repeats
    // that note: 84 gives 72, 76, 79 and 84.
    const int root = melody.back() - 12;
    for (const int offset : {0, 4, 7, 12}) {
        t.addNote(end, 0.7, noteFrequency(root + offset), Timbre::Brass, held(0.02, 0.4, 0.35), 0.18);
    }
    for (int i = 0; i < 8; ++i) {
        // Steps of 5 modulo 12 visit 0, 5, 10, 3, 8, 1, 6 and 11, so none of the eight bells
        // repeats a pitch.
        t.addNote(end + 0.05 * i, 0.05, noteFrequency(96 + (i * 5) % 12), Timbre::Bell, pluck(0.1), 0.18);
    }
    return t;
}

// A sung-sounding three-syllable cue ("need more ...") with a falling close.
Track voiceCue(int high, int low) {
    Track t(Track::samplesFor(1.3), false);
    const Envelope syllable{0.03, 0.4, 0.75, 0.06};
    // Syllables start 0.06 seconds after the previous one has had its length, the same time the
    // envelope takes to release.
    t.addNote(0.0, 0.22, noteFrequency(high), Timbre::Vowel, syllable, 0.5);
    t.addNote(0.28, 0.22, noteFrequency(high), Timbre::Vowel, syllable, 0.5);
    t.addGlide(0.56, 0.5, noteFrequency(high - 2), noteFrequency(low), Timbre::Vowel, syllable, 0.55);
    return t;
}

// A long falling noise makes the body, a glide from 90 down to 35 the thump, and a brief brighter
// burst follows 0.05 seconds in.
Track boom() {
    Track t(Track::samplesFor(1.8), false);
    t.addNoise(0, 1.2, 4000, 150, {0.002, 0.35, 0.0, 0.3}, 1.0);
    t.addGlide(0, 0.6, 90, 35, Timbre::Sine, {0.002, 0.3, 0.0, 0.2}, 0.9);
    t.addNoise(0.05, 0.3, 8000, 2000, pluck(0.08), 0.3);
    return t;
}

// A lounge groove over Cmaj7 - Am7 - Dm7 - G7, twice: 32 beats that loop back on themselves.
Track backgroundLoop() {
    const int beats = 32;
    const int beatSamples = kFrameSamples * 20;  // about 112 beats a minute
    Track t(beatSamples * beats, true);
    // Taken from the whole number of samples, so notes stay on the beat grid up to the loop's end.
    // The loop is 20 * 32 = 640 frames long.
    const double beat = static_cast<double>(beatSamples) / kSampleRate;
    static const std::vector<int> chords[] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {62, 65, 69, 72}, {55, 59, 62, 65}};
    static const int bass[4][4] = {{36, 43, 40, 43}, {33, 40, 36, 40}, {38, 45, 41, 45}, {31, 38, 35, 38}};
    for (int bar = 0; bar < beats / 4; ++bar) {
        const std::vector<int>& chord = chords[bar % 4];
        const double at = bar * 4 * beat;
        for (const int note : chord) {
            // Each chord stops 0.1 seconds before the bar ends, leaving its release to blend into
            // the next chord.
            t.addNote(at, 4 * beat - 0.1, noteFrequency(note), Timbre::Soft, held(0.25, 0.5, 0.4), 0.06);
        }
        for (int b = 0; b < 4; ++b) {
            t.addNote(at + b * beat, beat * 0.8, noteFrequency(bass[bar % 4][b]), Timbre::Soft, pluck(0.35), 0.32);
            t.addNoise(at + (b + 0.5) * beat, 0.01, 9000, 6000, pluck(0.03), 0.07);
            if (b % 2 == 1) {
                t.addNoise(at + b * beat, 0.02, 2500, 1200, pluck(0.06), 0.12);
            }
        }
        for (int e = 0; e < 8; ++e) {
            // Steps of three through the four chord tones, starting one tone later in each bar, an
            // octave up and every fourth note two. Bar 0 begins 72, 83, 79, 88.
            const int note = chord[(e * 3 + bar) % chord.size()] + 12 + (e % 4 == 3 ? 12 : 0);
            t.addNote(at + e * beat / 2, beat / 2, noteFrequency(note), Timbre::Bell, pluck(0.22), e % 2 ? 0.06 : 0.09);
        }
    }
    return t;
}

// The function pointer takes no arguments, so sounds with parameters need the small wrappers
// below.
struct Effect {
    const char* file;
    Track (*make)();
};

Track winning1() { return fanfare(0); }
Track winning2() { return fanfare(1); }
Track winning3() { return fanfare(2); }
Track needCoins() { return voiceCue(64, 57); }
Track needGems() { return voiceCue(69, 62); }

}  // namespace

void writeSounds(const OutputDir& out) {
    static const Effect effects[] = {
        {"sound/click.mp3", click},
        {"sound/click_button.mp3", clickButton},
        {"sound/click_cup.mp3", clickCup},
        {"sound/collection.mp3", coinShower},
        {"sound/respin.mp3", respin},
        {"sound/slidestop.mp3", slideStop},
        {"sound/slotsspinning.mp3", reelsSpinning},
        {"sound/spin_stop2.mp3", reelStop},
        {"sound/ticket_fly.mp3", ticketFly},
        {"sound/winning1.mp3", winning1},
        {"sound/winning2.mp3", winning2},
        {"sound/winning3.mp3", winning3},
        {"sound/you_need_more_coins.mp3", needCoins},
        {"sound/you_need_more_gems.mp3", needGems},
        {"ui/bomb/boom.mp3", boom},
    };
    for (const Effect& e : effects) {
        out.write(e.file, encodeMp3(e.make().finish(0.85), kSampleRate, kEffectKbps));
    }
    // The music gets a lower finishing value than the effects, 0.7 against 0.85, and a higher bit
    // rate.
    out.write("sound/bgm.mp3", encodeMp3(backgroundLoop().finish(0.7), kSampleRate, kMusicKbps));
}

}  // namespace assetgen
