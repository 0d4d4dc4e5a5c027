// Scales a node: to given factors, or by factors of wherever it starts.
#pragma once

#include "engine/scene/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    // Protected because ScaleBy overwrites the ends at each start, once the starting factors are
    // known.
    float m_endX = 1.0f, m_endY = 1.0f;
    // Read from the node at each start, so the same action can run again from another size.
    float m_startX = 1.0f, m_startY = 1.0f;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);

    void startWithTarget(Node* target) override;
    FiniteTimeAction* reverse() const override;

private:
    // Kept apart from the end factors, so that reverse() can invert them and each start can derive
    // new ends.
    float m_byX = 1.0f, m_byY = 1.0f;
};

}  // namespace engine
