/*
 * Maps named game moments to sound files and hands them to the audio engine, after asking
 * DataCenter for the player's switches. Effects and music treat a switched-off state differently:
 * playSound() drops the effect altogether, while playMusic() starts the tune silently.
 * m_currentMusic records the requested tune by name, without the file extension.
 */
#include "Platform/SoundManager.h"

#include <cstdio>

#include "Data/CustomUtil.h"
#include "Data/DataCenter.h"
#include "engine/audio/AudioEngine.h"

namespace {

std::string soundFile(const std::string& name) { return name + ".mp3"; }

}  // namespace

void SoundManager::playBGM() { playMusic("sound/bgm", true); }

unsigned int SoundManager::playSpin() { return playSound("sound/slotsspinning"); }

unsigned int SoundManager::playRollStop() { return playSound("sound/spin_stop2"); }

unsigned int SoundManager::playWining() {
    char name[32];
    // The remainder is 0 to 2, so the number is 1 to 3: a random 7 gives 7 % 3 + 1 = 2 and
    // "sound/winning2". The longest name needs 15 bytes with its terminator, well within the
    // buffer.
    std::snprintf(name, sizeof name, "sound/winning%u", CustomUtil::randNum() % 3 + 1);
    return playSound(name);
}

unsigned int SoundManager::playCollectionFly() { return playSound("sound/ticket_fly"); }

unsigned int SoundManager::playNoCoins() { return playSound("sound/you_need_more_coins"); }

unsigned int SoundManager::playNoGems() { return playSound("sound/you_need_more_gems"); }

unsigned int SoundManager::playClick() { return playSound("sound/click"); }

unsigned int SoundManager::playClickButton() { return playSound("sound/click_button"); }

unsigned int SoundManager::playSlideStop() { return playSound("sound/slidestop"); }

unsigned int SoundManager::playRespin() { return playSound("sound/respin"); }

unsigned int SoundManager::playSound(const std::string& name, bool loop) {
    if (!DataCenter::getInstance()->isSound()) {
        return 0;
    }
    return engine::AudioEngine::shared().playEffect(soundFile(name), loop);
}

void SoundManager::stopSound(unsigned int id) { engine::AudioEngine::shared().stopEffect(id); }

void SoundManager::playMusic(const std::string& name, bool loop) {
    // Recorded even when music is switched off, so isMusicPlaying() tells which tune was
    // requested, not whether it can be heard.
    m_currentMusic = name;
    engine::AudioEngine& audio = engine::AudioEngine::shared();
    audio.playBackgroundMusic(soundFile(name), loop);
    if (!DataCenter::getInstance()->isMusic()) {
        audio.setBackgroundMusicVolume(0.0f);
    }
}

void SoundManager::stopMusic() {
    m_currentMusic.clear();
    engine::AudioEngine::shared().stopBackgroundMusic();
}

// Pausing leaves m_currentMusic set, unlike stopMusic(), so isMusicPlaying() stays true for a
// paused tune.
void SoundManager::pauseMusic() { engine::AudioEngine::shared().pauseBackgroundMusic(); }

void SoundManager::resumeMusic() { engine::AudioEngine::shared().resumeBackgroundMusic(); }

void SoundManager::setMusicVolume(float volume) {
    // While music is off the requested volume is replaced by 0 and not remembered: after
    // setMusicVolume(0.5) the caller has to set it again once music is on.
    engine::AudioEngine::shared().setBackgroundMusicVolume(DataCenter::getInstance()->isMusic() ? volume : 0.0f);
}
