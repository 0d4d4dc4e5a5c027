// Boxed plain values for the places where the engine passes engine objects around: the object
// of a notification, the argument of a call-function action, entries of Array and Dictionary.
#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace engine {

template <class T>
class Box : public Ref {
public:
    static Box* create(T value) { return createAutoreleased<Box>(std::move(value)); }
    bool init(T value) {
        m_value = std::move(value);
        return true;
    }

    const T& getValue() const { return m_value; }
    void setValue(T value) { m_value = std::move(value); }

private:
    T m_value{};
};

using Integer = Box<int>;
using Float = Box<float>;
using Bool = Box<bool>;
using String = Box<std::string>;

}  // namespace engine
