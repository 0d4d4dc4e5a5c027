// The one process-wide instance of a class, made on first use and never destroyed, so that it
// outlives every screen that still points at it. Main thread only.
#pragma once

template <class T>
class Singleton {
public:
    static T* getInstance() {
        if (!t) {
            t = new T();
        }
        return t;
    }

protected:
    Singleton() = default;

private:
    inline static T* t = nullptr;
};
