#pragma once
#include <functional>

// Process-wide instances register how to reset themselves, so that each test starts
// from a fresh state.
namespace Singletons {
void registerReset(std::function<void()> reset);
void resetAll();
}  // namespace Singletons
