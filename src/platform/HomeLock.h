#pragma once
#include <QLockFile>
#include <QString>

// One process at a time uses a home: its stores, its preferences and its push socket. The
// lock file "vantiro.lock" in the home says which; a second start on the same home finds it
// held and leaves. A lock left by a process that ended is taken over.
class HomeLock {
public:
    // Tries to take the lock of the home as it is now (Home::path()).
    HomeLock();

    bool isHeld() const { return held_; }
    // Why the home could not be had, for the person who started the program.
    QString refusal() const;

private:
    QLockFile file_;
    bool held_ = false;
};
