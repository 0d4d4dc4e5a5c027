/*
 * Applies a single change to the target as soon as update() is called, ignoring the fraction
 * passed in. Without a target nothing happens.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

Show* Show::create() { return createAutoreleased<Show>(); }

void Show::update(float) {
    if (m_target) {
        m_target->setVisible(true);
    }
}

// The reverse is simply the opposite action; it does not bring back the visibility the node had
// before.
FiniteTimeAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return createAutoreleased<Hide>(); }

void Hide::update(float) {
    if (m_target) {
        m_target->setVisible(false);
    }
}

FiniteTimeAction* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return createAutoreleased<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    if (m_target) {
        // Keeps the node alive until this call returns, whoever held it before.
        const RefPtr<Node> target(m_target);
        // Must stay the last step, as the clean-up may stop this very action.
        target->removeFromParent(m_cleanup);
    }
}

}  // namespace engine
