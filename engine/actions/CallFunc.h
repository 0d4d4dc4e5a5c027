// Instant actions that call a function when reached: plain, with the target node, or with an
// object the action keeps alive until it is destroyed. execute() runs the call directly, for
// owners that hold a call as a callback (a dialog's retry action).
#pragma once

#include <functional>

#include "engine/scene/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);

    virtual void execute();
    void update(float t) override;

private:
    std::function<void()> m_function;
};

class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(std::function<void(Node* target)> function);
    bool init(std::function<void(Node*)> function);
    void execute() override;

private:
    std::function<void(Node*)> m_function;
};

class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(std::function<void(Ref* object)> function, Ref* object);
    bool init(std::function<void(Ref*)> function, Ref* object);
    void execute() override;

private:
    std::function<void(Ref*)> m_function;
    RefPtr<Ref> m_object;
};

}  // namespace engine
