#pragma once
#include <QPointer>
#include <concepts>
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
