// An audio engine without a device: keeps the state the game can ask for (ids, volumes, what
// plays) so that headless runs behave like the real one, and tests can see what was played.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class SilentAudioEngine : public AudioEngine {
public:
    unsigned playEffect(const std::string& name, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override { m_effectsVolume = volume; }
    float effectsVolume() const override { return m_effectsVolume; }

    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return !m_music.empty() && !m_musicPaused; }
    void setBackgroundMusicVolume(float volume) override { m_musicVolume = volume; }
    float backgroundMusicVolume() const override { return m_musicVolume; }

    // The most recent effects played, oldest first; long runs keep only the last kPlayedKept.
    static constexpr std::size_t kPlayedKept = 256;
    const std::deque<std::string>& playedEffects() const { return m_played; }
    const std::map<unsigned, std::string>& runningEffects() const { return m_running; }
    const std::string& music() const { return m_music; }
    bool isMusicPaused() const { return m_musicPaused; }

private:
    unsigned m_nextId = 1;
    std::deque<std::string> m_played;
    // Looping effects run until stopped; one-shot effects are over at once.
    std::map<unsigned, std::string> m_running;
    float m_effectsVolume = 1.0f;
    std::string m_music;
    bool m_musicPaused = false;
    float m_musicVolume = 1.0f;
};

}  // namespace engine
