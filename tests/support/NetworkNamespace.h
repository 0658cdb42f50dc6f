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

// Inside: adds the device's link `link` as one end of a pair of virtual Ethernet devices whose
// other end, `otherEnd`, gives it a carrier while that end is up, as a plugged-in cable would.
// Both ends are up, and `link` carries when this returns.
void addCabledLink(const QString& link, const QString& otherEnd);
// Inside: takes `otherEnd` down (the cable pulled) or up (plugged in) and returns once the
// kernel shows `link` without a carrier or with one, as the app reads it. The kernel changes
// the carrier of `link` in its own time, a moment after `ip` has returned: an app started or
// asked before then still reads the cable as it was. The wait pumps the event loop, so an app
// that runs hears the change meanwhile.
void setCablePlugged(const QString& link, const QString& otherEnd, bool plugged);
}  // namespace networkNamespace
