#pragma once
#include <QString>

// A test that changes the device's routes runs in a network namespace of its own: the test
// program runs that one test again inside `unshare --user --map-root-user --net`, where it is
// root over a network that holds loopback alone, and may add links and routes there.
namespace networkNamespace {
// Whether this process is the run inside the namespace.
bool inside();
// From the test's own body, outside the namespace: runs the current test again inside one
// and fails with that run's output unless it passed. Skips, saying why, where this system
// cannot make the namespace or lacks `ip`.
void runCurrentTestInside();
// Inside: runs `ip` with the arguments, failing the test when it fails.
void ip(const QString& arguments);
}  // namespace networkNamespace
