// The audio engine on SDL2_mixer: effects (mp3, wav, ogg) on mixer channels with ids, one
// background tune. Opened by the shell when a sound device is there; the silent engine otherwise.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class MixerAudioEngine : public AudioEngine {
public:
    // Null, with a log line, when no audio device can be opened.
    static std::unique_ptr<MixerAudioEngine> open();
    ~MixerAudioEngine() override;
    MixerAudioEngine(const MixerAudioEngine&) = delete;
    MixerAudioEngine& operator=(const MixerAudioEngine&) = delete;

    unsigned playEffect(const std::string& name, bool loop) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float effectsVolume() const override { return m_effectsVolume; }

    void playBackgroundMusic(const std::string& name, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float backgroundMusicVolume() const override { return m_musicVolume; }

    // Whether the effect with this id is still sounding.
    bool isEffectPlaying(unsigned id) const;

private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };

    MixerAudioEngine() = default;
    Mix_Chunk* chunkFor(const std::string& name);
    int channelOf(unsigned id) const;

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> m_chunks;
    // Which effect id last started on each channel: a finished effect's channel is reused, and
    // stopping the old id must not cut the new sound.
    std::map<int, unsigned> m_channelOwners;
    unsigned m_nextId = 1;
    float m_effectsVolume = 1.0f;
    std::unique_ptr<Mix_Music, MusicDeleter> m_music;
    float m_musicVolume = 1.0f;
};

}  // namespace engine
