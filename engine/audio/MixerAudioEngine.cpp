/*
 * Plays sound through SDL2_mixer: open() brings up the audio subsystem, the decoder and the
 * device, and the destructor takes them down again. Effects are loaded once, cached by name and
 * played on a free channel, with a map from channel to id so that an id can be traced back to its
 * channel. Music is a separate single stream, loaded anew for each tune.
 */
#include "engine/audio/MixerAudioEngine.h"

#include <algorithm>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

// The limit on effects sounding at once; with all channels busy, playEffect() returns 0.
constexpr int kChannels = 32;

int mixerVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

std::unique_ptr<MixerAudioEngine> MixerAudioEngine::open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("Audio: no audio subsystem: %s", SDL_GetError());
        return nullptr;
    }
    // Not fatal, since the device can still play other formats.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("Audio: mp3 decoding unavailable: %s", Mix_GetError());
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("Audio: cannot open the audio device: %s", Mix_GetError());
        // No object exists yet whose destructor would do this, so the earlier steps are undone
        // here.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    // The constructor is private, out of reach of std::make_unique.
    return std::unique_ptr<MixerAudioEngine>(new MixerAudioEngine());
}

MixerAudioEngine::~MixerAudioEngine() {
    // Sounds are stopped and freed by hand because the members' own destructors would run only
    // after Mix_CloseAudio(), too late to free mixer data.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    m_music.reset();
    m_chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The key is the name asked for, not the resolved path, so a loaded effect stays the same when
// search paths change. Failures are not cached and are tried again. The map keeps ownership of the
// returned chunk.
Mix_Chunk* MixerAudioEngine::chunkFor(const std::string& name) {
    if (const auto it = m_chunks.find(name); it != m_chunks.end()) {
        return it->second.get();
    }
    const std::string path = FileUtils::shared().fullPathForName(name);
    if (path.empty()) {
        log("Audio: effect \"%s\" not found", name.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log("Audio: cannot load effect \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    m_chunks.emplace(name, chunk);
    return chunk;
}

unsigned MixerAudioEngine::playEffect(const std::string& name, bool loop) {
    Mix_Chunk* chunk = chunkFor(name);
    if (!chunk) {
        return 0;
    }
    // The first -1 picks a free channel. The last argument counts extra repeats: 0 plays once, -1
    // loops forever.
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        log("Audio: no free channel for \"%s\"", name.c_str());
        return 0;
    }
    Mix_Volume(channel, mixerVolume(m_effectsVolume));
    const unsigned id = m_nextId++;
    m_channelOwners[channel] = id;
    return id;
}

int MixerAudioEngine::channelOf(unsigned id) const {
    const auto it = std::find_if(m_channelOwners.begin(), m_channelOwners.end(),
                                 [id](const auto& owner) { return owner.second == id; });
    return it == m_channelOwners.end() ? -1 : it->first;
}

bool MixerAudioEngine::isEffectPlaying(unsigned id) const {
    const int channel = channelOf(id);
    // An entry outlives its sound until the channel is reused, so the mixer must be asked as well.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioEngine::stopEffect(unsigned id) {
    const int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channelOwners.erase(channel);
    }
}

void MixerAudioEngine::stopAllEffects() {
    Mix_HaltChannel(-1);
    m_channelOwners.clear();
}

void MixerAudioEngine::setEffectsVolume(float volume) {
    m_effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_Volume(-1, mixerVolume(m_effectsVolume));
}

void MixerAudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    // Comes before the lookup, so a missing or unreadable tune leaves silence, not the old tune.
    stopBackgroundMusic();
    const std::string path = FileUtils::shared().fullPathForName(name);
    if (path.empty()) {
        log("Audio: music \"%s\" not found", name.c_str());
        return;
    }
    m_music.reset(Mix_LoadMUS(path.c_str()));
    if (!m_music) {
        log("Audio: cannot load music \"%s\": %s", path.c_str(), Mix_GetError());
        return;
    }
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    // Here the number counts plays, not extra repeats as for effects, hence 1 for once.
    if (Mix_PlayMusic(m_music.get(), loop ? -1 : 1) != 0) {
        log("Audio: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
    }
}

void MixerAudioEngine::stopBackgroundMusic() {
    Mix_HaltMusic();
    m_music.reset();
}

void MixerAudioEngine::pauseBackgroundMusic() { Mix_PauseMusic(); }

void MixerAudioEngine::resumeBackgroundMusic() { Mix_ResumeMusic(); }

// The mixer still reports a paused tune as playing, so pausing is checked separately.
bool MixerAudioEngine::isBackgroundMusicPlaying() const { return m_music && Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void MixerAudioEngine::setBackgroundMusicVolume(float volume) {
    m_musicVolume = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

}  // namespace engine
