/*
 * An interval action that writes a formatted number into its label at each update, worked out from
 * the two end values and the progress.
 */
#include "DemoCountUp.h"

#include <cmath>

#include "Data/CustomUtil.h"
#include "engine/base/Log.h"

namespace host::demo {

DemoCountUp* DemoCountUp::create(float duration, long long from, long long to) {
    return engine::createAutoreleased<DemoCountUp>(duration, from, to);
}

bool DemoCountUp::init(float duration, long long from, long long to) {
    m_from = from;
    m_to = to;
    return initWithDuration(duration);
}

void DemoCountUp::startWithTarget(engine::Node* target) {
    ActionInterval::startWithTarget(target);
    m_label = dynamic_cast<engine::Label*>(target);
    // On any other node the action still runs for its duration, but update does nothing.
    if (!m_label) {
        engine::log("demo: a count-up runs on labels only");
    }
}

void DemoCountUp::update(float t) {
    if (m_label) {
        // From 200 to 100 at t = 0.25 this gives 175, so counting down works too.
        const double value = static_cast<double>(m_from) + static_cast<double>(m_to - m_from) * t;
        m_label->setString(CustomUtil::formatNumber(std::llround(value)));
    }
}

}  // namespace host::demo
