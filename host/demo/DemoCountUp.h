// Counts a label's number from one value to another over a duration, with thousands separators.
#pragma once

#include "engine/actions/Action.h"
#include "engine/graphics/Label.h"

namespace host::demo {

class DemoCountUp : public engine::ActionInterval {
public:
    static DemoCountUp* create(float duration, long long from, long long to);
    bool init(float duration, long long from, long long to);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;

private:
    engine::Label* m_label = nullptr;
    long long m_from = 0;
    long long m_to = 0;
};

}  // namespace host::demo
