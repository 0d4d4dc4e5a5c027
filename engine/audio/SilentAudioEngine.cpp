/*
 * Imitates playback by bookkeeping: each effect gets a new id and enters a bounded history, and
 * looping ones stay in a map until stopped. Music is just a name and a paused flag.
 */
#include "engine/audio/SilentAudioEngine.h"

namespace engine {

unsigned SilentAudioEngine::playEffect(const std::string& name, bool loop) {
    const unsigned id = m_nextId++;
    if (m_played.size() == kPlayedKept) {
        m_played.pop_front();
    }
    m_played.push_back(name);
    if (loop) {
        m_running.emplace(id, name);
    }
    return id;
}

void SilentAudioEngine::stopEffect(unsigned id) { m_running.erase(id); }

void SilentAudioEngine::stopAllEffects() { m_running.clear(); }

void SilentAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    m_music = name;
    m_musicPaused = false;
}

void SilentAudioEngine::stopBackgroundMusic() {
    m_music.clear();
    m_musicPaused = false;
}

// Pausing without a tune leaves the flag false.
void SilentAudioEngine::pauseBackgroundMusic() { m_musicPaused = !m_music.empty(); }

void SilentAudioEngine::resumeBackgroundMusic() { m_musicPaused = false; }

}  // namespace engine
