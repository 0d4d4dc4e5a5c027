// What hears the director's steps: told before a step delivers its input and after it has run
// (scene switch included), with the step's number counted from 0. Recording and replaying a
// play session stand here, between the outside world and the game.
#pragma once

#include <cstdint>

namespace engine {

class Director;

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    virtual void frameStarting(Director& director, uint64_t frame) = 0;
    virtual void frameEnded(Director& director, uint64_t frame) = 0;
};

}  // namespace engine
