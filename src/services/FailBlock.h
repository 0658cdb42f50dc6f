#pragma once
#include <concepts>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "services/RequestError.h"

namespace failblock {
template <class F>
inline constexpr bool kIsFunction = false;
template <class R, class... A>
inline constexpr bool kIsFunction<std::function<R(A...)>> = true;
}  // namespace failblock

// The failure block of a request: a callable that takes the reason, or one that takes
// nothing and ignores it. An empty block does nothing when called.
class FailBlock {
public:
    FailBlock() = default;
    FailBlock(std::nullptr_t) {}  // NOLINT(google-explicit-constructor)

    template <class F>
    requires std::invocable<F&, const RequestError&> FailBlock(
        F block) {  // NOLINT(google-explicit-constructor)
        if (isEmpty(block)) return;
        block_ = std::move(block);
    }

    template <class F>
    requires(std::invocable<F&> && !std::invocable<F&, const RequestError&>)
        FailBlock(F block) {  // NOLINT(google-explicit-constructor)
        if (isEmpty(block)) return;
        block_ = [block = std::move(block)](const RequestError&) mutable { block(); };
    }

    explicit operator bool() const { return static_cast<bool>(block_); }
    void operator()(const RequestError& error) const {
        if (block_) block_(error);
    }

private:
    // Only a std::function or a function pointer can be empty; a lambda never is.
    template <class F>
    static bool isEmpty(const F& block) {
        if constexpr (failblock::kIsFunction<F> || std::is_pointer_v<F>)
            return !block;
        else
            return false;
    }

    std::function<void(const RequestError&)> block_;
};
