/*
 * Wraps a std::function as an action. update() leads to the virtual execute(), so the variants
 * differ only in the argument they pass and share the rest of the path.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return createAutoreleased<CallFunc>(std::move(function));
}

bool CallFunc::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

void CallFunc::execute() {
    // Calling an empty std::function throws std::bad_function_call, so an empty one is skipped.
    if (m_function) {
        m_function();
    }
}

void CallFunc::update(float) {
    // The call may release the last other reference to this action.
    const RefPtr<CallFunc> keepAlive(this);
    execute();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return createAutoreleased<CallFuncN>(std::move(function));
}

bool CallFuncN::init(std::function<void(Node*)> function) {
    // This m_function belongs to CallFuncN; the one in CallFunc is separate and stays empty, so
    // falling back to CallFunc::execute() would call nothing.
    m_function = std::move(function);
    return true;
}

void CallFuncN::execute() {
    if (m_function) {
        m_function(m_target);
    }
}

CallFuncO* CallFuncO::create(std::function<void(Ref*)> function, Ref* object) {
    return createAutoreleased<CallFuncO>(std::move(function), object);
}

bool CallFuncO::init(std::function<void(Ref*)> function, Ref* object) {
    m_function = std::move(function);
    m_object = object;
    return true;
}

void CallFuncO::execute() {
    if (m_function) {
        m_function(m_object.get());
    }
}

}  // namespace engine
