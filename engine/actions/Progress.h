// Moves the percentage of a PercentageTarget (a progress bar) over time: from its current value
// or from a given one, to a given one. Other targets are left alone.
#pragma once

#include "engine/actions/ActionTargets.h"
#include "engine/scene/Action.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    FiniteTimeAction* reverse() const override;

protected:
    float m_from = 0.0f;
    float m_to = 100.0f;
    PercentageTarget* m_percentageTarget = nullptr;
};

class ProgressTo : public ProgressFromTo {
public:
    static ProgressTo* create(float duration, float toPercentage);
    bool init(float duration, float toPercentage) { return ProgressFromTo::init(duration, 0.0f, toPercentage); }

    void startWithTarget(Node* target) override;
    // None: the starting percentage is not known before it runs.
    FiniteTimeAction* reverse() const override;
};

}  // namespace engine
