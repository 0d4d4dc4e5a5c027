// Moves a node's position: by an offset from wherever it starts, or to a point.
#pragma once

#include "engine/math/Geometry.h"
#include "engine/scene/Action.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    Vec2 m_delta;
    Vec2 m_start;
};

class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    void startWithTarget(Node* target) override;
    // Lands exactly on the end point.
    void update(float t) override;
    // None: where it came from is not known before it runs.
    FiniteTimeAction* reverse() const override;

private:
    Vec2 m_end;
};

}  // namespace engine
