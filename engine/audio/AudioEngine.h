// The audio engine the game plays through: effects with ids, one background tune with volume.
// The running implementation is chosen by the shell (SDL2_mixer in a window, silent headless);
// the silent one is the default, so tests and tools never need a sound device.
#pragma once

#include <memory>
#include <string>

namespace engine {

class AudioEngine {
public:
    static AudioEngine& shared();
    // Installs the running implementation; null restores a silent one.
    static void setShared(std::unique_ptr<AudioEngine> engine);

    virtual ~AudioEngine() = default;

    // Plays a file by name (search paths apply); returns the effect id, 0 when nothing plays.
    virtual unsigned playEffect(const std::string& name, bool loop) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float effectsVolume() const = 0;

    virtual void playBackgroundMusic(const std::string& name, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float backgroundMusicVolume() const = 0;
};

}  // namespace engine
