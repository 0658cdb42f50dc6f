#pragma once

// Process-wide instances register how to reset themselves, so that each test starts
// from a fresh state. A reset stays registered for the whole process: every resetAll runs
// each reset once, the latest registered first, so an instance made again after a reset
// is reset again too. Registering a reset that is registered already only makes it the
// latest, so an instance registers each time it is made, with no flag of its own.
namespace Singletons {
using Reset = void (*)();
void registerReset(Reset reset);
void resetAll();
}  // namespace Singletons
