#pragma once
#include <QCoreApplication>
#include <utility>

#include "platform/Singletons.h"

// The one process-wide instance of T: made by `make` on its first use, with `onReset`
// (by default, deleting it) registered with Singletons each time it is made. Use it only
// in T's own source file, so that the instance is kept by T's library alone.
template <class T>
class SingleInstance {
public:
    template <class Make>
    static T* get(Make make, Singletons::Reset onReset = &SingleInstance::reset) {
        T*& value = slot();
        if (!value) {
            value = make();
            Singletons::registerReset(onReset);
        }
        return value;
    }
    // The instance when one is made, else null.
    static T* existing() { return slot(); }
    static void reset() { delete std::exchange(slot(), nullptr); }

private:
    static T*& slot() {
        static T* value = nullptr;
        return value;
    }
};

// `object` moved to the application's thread: for an instance that a worker thread may be
// the first to ask for.
template <class O>
O* onMainThread(O* object) {
    object->moveToThread(QCoreApplication::instance()->thread());
    return object;
}
