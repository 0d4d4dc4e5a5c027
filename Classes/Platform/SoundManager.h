// The game's sound effects and its background tune, played through the engine's audio engine
// and honouring the player's sound and music switches. Names are paths under "sound/" without
// the ".mp3" extension. Main thread only.
#pragma once

#include <string>

#include "Data/Singleton.h"

class SoundManager : public Singleton<SoundManager> {
public:
    SoundManager() = default;

    void playBGM();
    unsigned int playSpin();
    unsigned int playRollStop();
    // One of the three winning jingles, at random.
    unsigned int playWining();
    unsigned int playCollectionFly();
    unsigned int playNoCoins();
    unsigned int playNoGems();
    unsigned int playClick();
    unsigned int playClickButton();
    unsigned int playSlideStop();
    unsigned int playRespin();

    // Returns the effect id, or 0 (nothing played) while sound is switched off.
    unsigned int playSound(const std::string& name, bool loop = false);
    void stopSound(unsigned int id);

    // With music switched off the tune still starts, at volume 0, so raising the volume
    // later makes it audible without restarting it.
    void playMusic(const std::string& name, bool loop = true);
    void stopMusic();
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying(const std::string& name) const { return m_currentMusic == name; }
    void setMusicVolume(float volume);

    // The tune started last; empty after stopMusic().
    std::string m_currentMusic;
};
