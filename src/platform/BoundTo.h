#pragma once
#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <concepts>
#include <memory>
#include <tuple>
#include <utility>

// Binds a callback to the life of its owner: the returned callable runs `callback` with
// its arguments while `owner` lives and does nothing once it is gone. Use it for every
// block that a screen or view hands to something that may outlive it.
template <class Owner, class Callback>
auto boundTo(Owner* owner, Callback callback) {
    return [ guard = QPointer<Owner>(owner), callback = std::move(callback) ](
        auto&&... args) mutable requires std::invocable<Callback&, decltype(args)...> {
        if (guard) callback(std::forward<decltype(args)>(args)...);
    };
}

// The same for a block that a kit calls on a thread of its own: made on the GUI thread, the
// returned callable may be called on any thread; it queues `callback` with copies of its
// arguments to the GUI thread, where it runs while `owner` lives.
template <class Owner, class Callback>
auto boundToGuiThread(Owner* owner, Callback callback) {
    using Bound = decltype(boundTo(owner, std::declval<Callback>()));
    auto bound = std::make_shared<Bound>(boundTo(owner, std::move(callback)));
    return [bound](auto&&... args) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [bound, values = std::make_tuple(std::forward<decltype(args)>(args)...)]() mutable {
                std::apply(*bound, std::move(values));
            },
            Qt::QueuedConnection);
    };
}
