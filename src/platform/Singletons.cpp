#include "platform/Singletons.h"

#include <vector>

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> value;
    return value;
}
}  // namespace

namespace Singletons {
void registerReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}
void resetAll() {
    auto pending = std::move(resets());
    resets().clear();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}
}  // namespace Singletons
