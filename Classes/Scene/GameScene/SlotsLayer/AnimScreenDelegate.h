// Told when a celebration of the message display has played to its end.
#pragma once

class AnimScreenDelegate {
public:
    virtual ~AnimScreenDelegate() = default;
    virtual void onAnimEnd() = 0;
};
