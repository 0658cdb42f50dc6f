#include "platform/Singletons.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {
struct Registry {
    std::mutex mutex;
    std::vector<Singletons::Reset> resets;
};
Registry& registry() {
    static Registry value;
    return value;
}
}  // namespace

namespace Singletons {
void registerReset(Reset reset) {
    Registry& r = registry();
    const std::scoped_lock lock(r.mutex);
    std::erase(r.resets, reset);
    r.resets.push_back(reset);
}
void resetAll() {
    std::vector<Reset> registered;
    {
        Registry& r = registry();
        const std::scoped_lock lock(r.mutex);
        registered = r.resets;
    }
    // A reset may make and register an instance while it runs; that one is reset next time.
    for (auto it = registered.rbegin(); it != registered.rend(); ++it) (*it)();
}
}  // namespace Singletons
