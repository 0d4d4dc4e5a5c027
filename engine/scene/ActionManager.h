// Runs the actions of every node once per frame, in order of arrival per node. A node with
// running actions is retained until its last action is gone. Actions may add, stop and remove
// actions (their own included) from inside a step; an action added during a frame first steps
// in the next one.
#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Action.h"

namespace engine {

class ActionManager : public Ref {
public:
    bool init() { return true; }
    static ActionManager* create();

    // Starts `action` on `target`; a paused action waits for resumeTarget.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    // Moves the running actions of `target` into `destination` as they stand (not restarted);
    // they step there from its next frame on.
    void handOver(Node* target, ActionManager& destination);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

    ~ActionManager() override;

private:
    struct Element {
        Node* target;
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting the sweep
        bool paused = false;
    };

    Element* findElement(const Node* target) const;
    // The target's element, made (holding the target) when it has none.
    Element& elementFor(Node* target, bool paused);
    // Takes the action out of its slot and stops it.
    void removeAt(Element& element, std::size_t index);
    void sweep();

    std::unordered_map<const Node*, Element*> m_byTarget;
    std::vector<std::unique_ptr<Element>> m_elements;  // in order of arrival
    bool m_updating = false;
    bool m_needsSweep = false;
};

}  // namespace engine
