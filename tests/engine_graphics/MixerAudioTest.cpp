// The SDL2_mixer audio engine on SDL's dummy audio device: ids, loops, stops and the music.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "GraphicsFixtures.h"
#include "engine/audio/MixerAudioEngine.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace testing_graphics;

namespace {

// One second of a 440 Hz tone, 16-bit mono PCM.
std::vector<uint8_t> toneWav() {
    constexpr uint32_t kRate = 22050;
    std::vector<uint8_t> samples;
    for (uint32_t i = 0; i < kRate; ++i) {
        // The peak of 8000 lies well inside the 16-bit range, so the cast cannot overflow.
        const auto value = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440 * i / kRate));
        // WAV samples are stored low byte first, whatever the byte order of the machine.
        samples.push_back(static_cast<uint8_t>(value & 0xff));
        samples.push_back(static_cast<uint8_t>((value >> 8) & 0xff));
    }
    std::vector<uint8_t> out;
    const auto text = [&](const char* s) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(s[i])); };
    const auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i))); };
    const auto u16 = [&](uint16_t v) { out.push_back(static_cast<uint8_t>(v)); out.push_back(static_cast<uint8_t>(v >> 8)); };
    text("RIFF");
    // The RIFF size counts everything after its own field: 36 more header bytes plus the samples.
    // Here that is 36 + 44100 = 44136.
    u32(static_cast<uint32_t>(36 + samples.size()));
    text("WAVE");
    text("fmt ");
    // The format block is 16 bytes long: PCM, one channel, the sample rate, 44100 bytes per
    // second, 2 bytes per sample frame, 16 bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    text("data");
    u32(static_cast<uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    return out;
}

class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The driver has to be chosen before the engine opens the device, as SDL reads this
        // variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_folder.write("sound/tone.wav", toneWav());
        m_audio = MixerAudioEngine::open();
        if (!m_audio) {
            // A skip in SetUp keeps the test body from running, so the tests can use m_audio
            // without checking it for null.
            GTEST_SKIP() << "no dummy audio device";
        }
    }

    ScratchFolder m_folder;
    // Declared after the folder so that it is destroyed first, while the folder object still
    // exists.
    std::unique_ptr<MixerAudioEngine> m_audio;
};

}  // namespace

TEST_F(MixerAudioTest, EffectsGetIdsAndStopByThem) {
    // The tone lasts one second and does not loop, so the checks that it is still playing rely on
    // running within that second.
    const unsigned first = m_audio->playEffect("sound/tone.wav", false);
    const unsigned looping = m_audio->playEffect("sound/tone.wav", true);
    EXPECT_NE(first, 0u);
    EXPECT_NE(looping, first);
    EXPECT_TRUE(m_audio->isEffectPlaying(first));
    EXPECT_TRUE(m_audio->isEffectPlaying(looping));
    m_audio->stopEffect(looping);
    EXPECT_FALSE(m_audio->isEffectPlaying(looping));
    EXPECT_TRUE(m_audio->isEffectPlaying(first));
    m_audio->stopEffect(looping);  // stopping twice is harmless
    m_audio->stopAllEffects();
    EXPECT_FALSE(m_audio->isEffectPlaying(first));
}

TEST_F(MixerAudioTest, MissingEffectPlaysNothingAndSaysSo) {
    LogCapture capture;
    // Id 0 is the answer for an effect that did not start, which is why real ids must differ from
    // it.
    EXPECT_EQ(m_audio->playEffect("sound/none.mp3", false), 0u);
    EXPECT_TRUE(capture.contains("Audio: effect \"sound/none.mp3\" not found"));
}

TEST_F(MixerAudioTest, MusicPausesResumesAndStops) {
    // Volumes above 1 are cut to 1.
    m_audio->setBackgroundMusicVolume(1.5f);
    EXPECT_FLOAT_EQ(m_audio->backgroundMusicVolume(), 1.0f);
    m_audio->playBackgroundMusic("sound/tone.wav", true);
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    m_audio->pauseBackgroundMusic();
    // Paused music counts as not playing, just like stopped music; only resuming brings it back.
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    m_audio->resumeBackgroundMusic();
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    m_audio->stopBackgroundMusic();
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    LogCapture capture;
    m_audio->playBackgroundMusic("sound/none.mp3", true);
    EXPECT_FALSE(m_audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(capture.contains("music \"sound/none.mp3\" not found"));
}
