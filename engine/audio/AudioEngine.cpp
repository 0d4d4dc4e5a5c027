/*
 * Holds the current engine in a function-local static that begins as a silent one, so shared() has
 * an object from the first call.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SilentAudioEngine.h"

namespace engine {
namespace {

std::unique_ptr<AudioEngine>& current() {
    static std::unique_ptr<AudioEngine> engine = std::make_unique<SilentAudioEngine>();
    return engine;
}

}  // namespace

AudioEngine& AudioEngine::shared() { return *current(); }

void AudioEngine::setShared(std::unique_ptr<AudioEngine> engine) {
    // The old engine is destroyed here; references taken from shared() before this no longer hold.
    current() = engine ? std::move(engine) : std::make_unique<SilentAudioEngine>();
}

}  // namespace engine
