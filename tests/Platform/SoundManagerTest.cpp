/*
 * Checks which files the sound manager hands to the audio engine and how the sound and music
 * switches change that. Before each test a silent engine becomes the shared one, and the tests
 * read back from it the effects played, the effects still running, the music and its volume. The
 * switches live in DataCenter and the manager is a singleton that remembers its current music, so
 * the fixture's constructor puts both in a known state and its destructor takes the engine out.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "Data/DataCenter.h"
#include "Platform/SoundManager.h"
#include "TempSettingsStore.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioEngine.h"

namespace {

class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        auto audio = std::make_unique<engine::SilentAudioEngine>();
        // The plain pointer is taken before the move. The shared slot owns the engine, so m_audio
        // is valid until the destructor replaces it.
        m_audio = audio.get();
        engine::AudioEngine::setShared(std::move(audio));
        // Switches are set directly: the save is not what these tests look at.
        DataCenter::getInstance()->m_sound = true;
        DataCenter::getInstance()->m_music = true;
        // This comes after the new engine is installed, so that the stop reaches it, and it clears
        // the music name an earlier test may have left in the manager.
        sound().stopMusic();
    }
    ~SoundManagerTest() override { engine::AudioEngine::setShared(nullptr); }

    static SoundManager& sound() { return *SoundManager::getInstance(); }

    TempSettingsStore m_store;
    engine::SilentAudioEngine* m_audio = nullptr;
};

TEST_F(SoundManagerTest, NamedEffectsPlayTheirFiles) {
    // Pointers to member functions let one loop run all the named effects.
    const std::pair<unsigned int (SoundManager::*)(), const char*> cases[] = {
        {&SoundManager::playSpin, "sound/slotsspinning.mp3"},
        {&SoundManager::playRollStop, "sound/spin_stop2.mp3"},
        {&SoundManager::playCollectionFly, "sound/ticket_fly.mp3"},
        {&SoundManager::playNoCoins, "sound/you_need_more_coins.mp3"},
        {&SoundManager::playNoGems, "sound/you_need_more_gems.mp3"},
        {&SoundManager::playClick, "sound/click.mp3"},
        {&SoundManager::playClickButton, "sound/click_button.mp3"},
        {&SoundManager::playSlideStop, "sound/slidestop.mp3"},
        {&SoundManager::playRespin, "sound/respin.mp3"},
    };
    for (const auto& [play, file] : cases) {
        const unsigned int id = (sound().*play)();
        EXPECT_NE(id, 0u) << file;
        ASSERT_FALSE(m_audio->playedEffects().empty());
        EXPECT_EQ(m_audio->playedEffects().back(), file);
    }
    // Named effects are one-shot.
    EXPECT_TRUE(m_audio->runningEffects().empty());
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlaysAndTheIdIsZero) {
    // Zero is the id for "nothing was played", for one-shot, random and looping effects alike.
    DataCenter::getInstance()->m_sound = false;
    EXPECT_EQ(sound().playClick(), 0u);
    EXPECT_EQ(sound().playWining(), 0u);
    EXPECT_EQ(sound().playSound("sound/collection", true), 0u);
    EXPECT_TRUE(m_audio->playedEffects().empty());
}

TEST_F(SoundManagerTest, LoopingEffectsRunUntilStopped) {
    // Names are given without their extension: "sound/click_cup" is played as
    // "sound/click_cup.mp3".
    const unsigned int id = sound().playSound("sound/click_cup", true);
    ASSERT_EQ(m_audio->runningEffects().count(id), 1u);
    EXPECT_EQ(m_audio->runningEffects().at(id), "sound/click_cup.mp3");
    sound().stopSound(id);
    EXPECT_TRUE(m_audio->runningEffects().empty());
}

TEST_F(SoundManagerTest, WinningPlaysOnlyTheThreeJingles) {
    // With an even pick among three, the chance that 200 plays miss one of them is far below one
    // in a billion, so the set comparison does not fail by luck.
    for (int i = 0; i < 200; ++i) {
        sound().playWining();
    }
    const std::set<std::string> played(m_audio->playedEffects().begin(), m_audio->playedEffects().end());
    EXPECT_EQ(played, (std::set<std::string>{"sound/winning1.mp3", "sound/winning2.mp3", "sound/winning3.mp3"}));
}

// The tune runs at volume 0 instead of not starting, so turning music on later needs only a new
// volume. Until then setMusicVolume leaves the 0 alone.
TEST_F(SoundManagerTest, MusicOffStartsTheTuneSilently) {
    DataCenter::getInstance()->m_music = false;
    sound().playBGM();
    EXPECT_EQ(m_audio->music(), "sound/bgm.mp3");
    EXPECT_TRUE(m_audio->isBackgroundMusicPlaying());
    EXPECT_EQ(m_audio->backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(sound().isMusicPlaying("sound/bgm"));

    sound().setMusicVolume(0.8f);
    EXPECT_EQ(m_audio->backgroundMusicVolume(), 0.0f);
    DataCenter::getInstance()->m_music = true;
    sound().setMusicVolume(0.8f);
    EXPECT_EQ(m_audio->backgroundMusicVolume(), 0.8f);
    EXPECT_EQ(m_audio->music(), "sound/bgm.mp3");
}

TEST_F(SoundManagerTest, MusicOnKeepsTheVolume) {
    m_audio->setBackgroundMusicVolume(0.5f);
    sound().playMusic("sound/bgm", true);
    EXPECT_EQ(m_audio->backgroundMusicVolume(), 0.5f);
}

TEST_F(SoundManagerTest, StopPauseAndResume) {
    sound().playBGM();
    sound().pauseMusic();
    EXPECT_TRUE(m_audio->isMusicPaused());
    // Paused music still counts as playing; only stopMusic makes the manager forget its name.
    EXPECT_TRUE(sound().isMusicPlaying("sound/bgm"));
    sound().resumeMusic();
    EXPECT_FALSE(m_audio->isMusicPaused());
    sound().stopMusic();
    EXPECT_EQ(sound().m_currentMusic, "");
    EXPECT_FALSE(sound().isMusicPlaying("sound/bgm"));
    EXPECT_EQ(m_audio->music(), "");
}

}  // namespace
