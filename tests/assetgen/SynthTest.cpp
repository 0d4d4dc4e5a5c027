/*
 * Checks the synthesizer's samples and the encoder's bytes without writing files. Notes are added
 * to a track of fixed length, finish() turns them into samples scaled to a given peak, and those
 * samples are what the encoder takes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Mp3Encoder.h"
#include "Synth.h"

namespace assetgen {
namespace {

// Sums over the half-open range from `from` to `to`; `to` must not exceed the number of samples.
double energy(const std::vector<float>& s, size_t from, size_t to) {
    double sum = 0;
    for (size_t i = from; i < to; ++i) {
        sum += static_cast<double>(s[i]) * s[i];
    }
    return sum;
}

TEST(Synth, AWrappingTrackCarriesANoteOverTheEndIntoItsStart) {
    // A note starting 10 ms before the end: only a looping track hears it at its start.
    for (const bool wrap : {false, true}) {
        Track t(Track::samplesFor(0.5), wrap);
        // The note runs from 0.49 s to 0.59 s in a track of 0.5 s, so most of it lies past the
        // end. Wrapping brings that part to the start; without wrapping it is dropped and the head
        // stays exactly zero.
        t.addNote(0.49, 0.1, 440, Timbre::Sine, {0.001, 0.5, 0.8, 0.05}, 0.5);
        const auto samples = t.finish(0.8);
        const double head = energy(samples, 0, Track::samplesFor(0.05));
        if (wrap) {
            EXPECT_GT(head, 10.0);
        } else {
            EXPECT_EQ(head, 0.0);
            EXPECT_EQ(samples.back(), 0.0f) << "a one-shot sound fades out at its end";
        }
    }
}

TEST(Synth, FinishScalesTheLoudestSampleToThePeak) {
    Track t(Track::samplesFor(0.2), false);
    // The gain of 3 is well above the requested peak, so finish() has to scale down to meet it.
    t.addNote(0, 0.1, 220, Timbre::Bell, {0.002, 0.05, 0, 0.02}, 3.0);
    t.addNoise(0.05, 0.05, 2000, 500, {0.002, 0.02, 0, 0.01}, 1.0);
    const auto samples = t.finish(0.7);
    float loudest = 0;
    for (const float s : samples) {
        loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_NEAR(loudest, 0.7, 1e-4);
}

TEST(Synth, SameNotesGiveTheSameSamples) {
    auto render = [] {
        Track t(Track::samplesFor(0.3), false);
        t.addNoise(0, 0.2, 5000, 300, {0.001, 0.1, 0, 0.05}, 1.0);
        t.addGlide(0, 0.2, 300, 900, Timbre::Vowel, {0.01, 0.2, 0.6, 0.05}, 0.5);
        return t.finish(0.9);
    };
    // Compared exactly, noise included: the noise must not depend on the clock or on earlier
    // tracks.
    EXPECT_EQ(render(), render());
}

TEST(Mp3Encoder, WritesAFrameStreamWithAnInfoTag) {
    Track t(Track::samplesFor(1.0), false);
    t.addNote(0, 0.8, 440, Timbre::Soft, {0.01, 0.3, 0.5, 0.1}, 0.5);
    const auto mp3 = encodeMp3(t.finish(0.8), kSampleRate, 96);
    // 96 kbit/s is 12000 bytes a second, so the bound leaves room for variation.
    ASSERT_GT(mp3.size(), 8000u);  // about a second at 96 kbit/s
    EXPECT_EQ(mp3[0], 0xFF);
    EXPECT_EQ(mp3[1], 0xFB);  // MPEG-1 layer III, no CRC
    const std::string head(mp3.begin(), mp3.begin() + 200);
    EXPECT_NE(head.find("Info"), std::string::npos);
    // An ID3v1 tag would fill the last 128 bytes and begin with these three letters.
    EXPECT_NE(std::string(mp3.end() - 128, mp3.end() - 125), "TAG") << "no ID3 tag";
}

}  // namespace
}  // namespace assetgen
