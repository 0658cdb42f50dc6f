#pragma once
#include "platform/AnimationClock.h"
#include "platform/Animations.h"

// Animations on, running on a clock that only the test moves, for the life of the object;
// off again afterwards, as every other test expects.
class ClockedAnimations {
public:
    ClockedAnimations() { Animations::setEnabled(true); }
    ~ClockedAnimations() { Animations::setEnabled(false); }
    ClockedAnimations(const ClockedAnimations&) = delete;
    ClockedAnimations& operator=(const ClockedAnimations&) = delete;

    // Moves every animation and animation delay forward by `ms`.
    void advanceBy(int ms) { clock_.advanceBy(ms); }

private:
    AnimationClock clock_;
};
