// Instant actions that change a node once, when reached in a sequence: show, hide, and remove
// from the parent.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void update(float t) override;
    FiniteTimeAction* reverse() const override;
};

// Removes the target from its parent, by default with clean-up (its actions stop, this one too).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;

private:
    bool m_cleanup = true;
};

}  // namespace engine
