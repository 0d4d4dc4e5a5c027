// Base classes of every action: something that changes a node over time, run by the
// ActionManager once per frame. Game code derives its own instant actions from ActionInstant and
// its timed ones from ActionInterval (override startWithTarget and update(t), t from 0 to 1).
#pragma once

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Called when the action starts running on `target` (also when a composite restarts it).
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; it lets go of its target.
    virtual void stop();
    // One frame of `dt` seconds.
    virtual void step(float dt) = 0;
    // The state at progress t, 0 at the start and 1 at the end.
    virtual void update(float t);
    virtual bool isDone() const = 0;

    Node* getTarget() const { return m_target; }
    // The node the action was started on; kept after stop.
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    Node* m_target = nullptr;  // not retained: the ActionManager retains running targets
    Node* m_originalTarget = nullptr;

private:
    int m_tag = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float duration) { m_duration = duration; }

    // The action that undoes this one, autoreleased; null (with a log line) for actions that
    // have no reverse.
    virtual FiniteTimeAction* reverse() const;

    // update(t) at double precision. Composites override it so that long chains hand exact
    // times to their parts; everything else sees update(float).
    virtual void updateExact(double t) { update(static_cast<float>(t)); }

protected:
    float m_duration = 0.0f;
};

// Happens at once: the first step runs update(1) and the action is done.
class ActionInstant : public FiniteTimeAction {
public:
    bool init() { return true; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return m_done; }

private:
    bool m_done = false;
};

// Runs over its duration. The first step already counts its dt, so an action started before a
// frame of 1/60 s has progressed one sixtieth of a second after it: 0.5 s end on frame 30.
class ActionInterval : public FiniteTimeAction {
public:
    bool initWithDuration(float duration);

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;

    float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    double m_elapsed = 0.0;  // double: thousands of float steps must not lose a frame
};

}  // namespace engine
