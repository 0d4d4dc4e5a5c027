// What some actions need from their target beyond a plain node. A node class that can show
// animation frames (a sprite) or a percentage (a progress bar) implements the interface;
// the action finds it when it starts and leaves other targets alone.
#pragma once

#include "engine/base/Ref.h"

namespace engine {

// Shows one frame of a frame animation. Frames are opaque to the engine's actions: whatever
// engine object the implementation understands (a sprite frame).
class AnimationFrameTarget {
public:
    virtual ~AnimationFrameTarget() = default;
    virtual void setAnimationFrame(Ref* frame) = 0;
    // The frame shown now, so an animation can put it back when it ends; may be null.
    virtual Ref* getAnimationFrame() const = 0;
};

// Shows a value from 0 to 100.
class PercentageTarget {
public:
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percentage) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace engine
