#include "engine/scene/ActionManager.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager* ActionManager::create() { return createAutoreleased<ActionManager>(); }

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::findElement(const Node* target) const {
    const auto it = m_byTarget.find(target);
    return it == m_byTarget.end() ? nullptr : it->second;
}

ActionManager::Element& ActionManager::elementFor(Node* target, bool paused) {
    if (Element* element = findElement(target)) {
        return *element;
    }
    target->retain();
    m_elements.push_back(std::make_unique<Element>(Element{target, {}, paused}));
    m_byTarget.emplace(target, m_elements.back().get());
    return *m_elements.back();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_ASSERT(false, "ActionManager::addAction() - action and target required");
        return;
    }
    Element* element = &elementFor(target, paused);
    for (const RefPtr<Action>& running : element->actions) {
        if (running == action) {
            ENGINE_ASSERT(false, "ActionManager::addAction() - action already running");
            return;
        }
    }
    element->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, std::size_t index) {
    const RefPtr<Action> action = std::move(element.actions[index]);
    m_needsSweep = true;
    action->stop();
}

void ActionManager::removeAllActions() {
    for (std::size_t e = 0; e < m_elements.size(); ++e) {
        for (std::size_t i = 0; i < m_elements[e]->actions.size(); ++i) {
            if (m_elements[e]->actions[i]) {
                removeAt(*m_elements[e], i);
            }
        }
    }
    sweep();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Element* element = findElement(target)) {
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i]) {
                removeAt(*element, i);
            }
        }
        sweep();
    }
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    Element* element = findElement(action->getOriginalTarget());
    if (!element) {
        return;
    }
    for (std::size_t i = 0; i < element->actions.size(); ++i) {
        if (element->actions[i] == action) {
            removeAt(*element, i);
            break;
        }
    }
    sweep();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Element* element = findElement(target)) {
        for (std::size_t i = 0; i < element->actions.size(); ++i) {
            if (element->actions[i] && element->actions[i]->getTag() == tag) {
                removeAt(*element, i);
                break;
            }
        }
        sweep();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Element* element = findElement(target)) {
        for (const RefPtr<Action>& action : element->actions) {
            if (action && action->getTag() == tag) {
                return action.get();
            }
        }
    }
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = findElement(target);
    if (!element) {
        return 0;
    }
    return static_cast<std::size_t>(
        std::count_if(element->actions.begin(), element->actions.end(), [](const RefPtr<Action>& a) { return bool(a); }));
}

void ActionManager::handOver(Node* target, ActionManager& destination) {
    Element* element = findElement(target);
    if (!element || &destination == this) {
        return;
    }
    Element& arrival = destination.elementFor(target, element->paused);
    for (RefPtr<Action>& action : element->actions) {
        if (action) {
            arrival.actions.push_back(std::move(action));
            m_needsSweep = true;
        }
    }
    sweep();
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = findElement(target)) {
        element->paused = false;
    }
}

void ActionManager::update(float dt) {
    m_updating = true;
    // Only what existed when the frame began runs; elements and actions added meanwhile are
    // appended behind these bounds.
    const std::size_t elementCount = m_elements.size();
    for (std::size_t e = 0; e < elementCount; ++e) {
        Element& element = *m_elements[e];
        if (element.paused) {
            continue;
        }
        const std::size_t actionCount = element.actions.size();
        for (std::size_t i = 0; i < actionCount && !element.paused; ++i) {
            const RefPtr<Action> action = element.actions[i];  // survives its own removal
            if (!action) {
                continue;
            }
            action->step(dt);
            if (element.actions[i] == action.get() && action->isDone()) {
                removeAt(element, i);
            }
        }
    }
    m_updating = false;
    sweep();
}

void ActionManager::sweep() {
    if (m_updating || !m_needsSweep) {
        return;
    }
    m_needsSweep = false;
    std::vector<Node*> released;
    for (auto& element : m_elements) {
        std::erase_if(element->actions, [](const RefPtr<Action>& a) { return !a; });
        if (element->actions.empty()) {
            m_byTarget.erase(element->target);
            released.push_back(element->target);
        }
    }
    std::erase_if(m_elements, [](const std::unique_ptr<Element>& e) { return e->actions.empty(); });
    // Releasing may destroy nodes whose clean-up calls back into this manager.
    for (Node* target : released) {
        target->release();
    }
}

}  // namespace engine
