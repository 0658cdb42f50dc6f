#pragma once
#include <QString>

// One process at a time uses a home: its stores, its preferences and its push socket. The
// process holds an advisory lock (flock) on the file "vantiro.lock" in the home for as long
// as it lives: the kernel drops the lock with the process however it ends, so a home is never
// left locked by a process that is gone, whatever its process number or host name was, and
// two starts at the same instant cannot both take it. The file is made empty when missing,
// never written and never removed (a process that removed it would let the next start lock a
// new file while another still holds the old one): a full disk still takes the lock.
class HomeLock {
public:
    // Tries to take the lock of the home folder `home`.
    explicit HomeLock(const QString& home);
    ~HomeLock();
    HomeLock(const HomeLock&) = delete;
    HomeLock& operator=(const HomeLock&) = delete;

    bool isHeld() const { return refusal_.isEmpty(); }
    // Why the home could not be had, for the person who started the program (naming the
    // application by its display name); empty while the lock is held.
    QString refusal() const { return refusal_; }

    static constexpr const char* kFileName = "vantiro.lock";

private:
    int descriptor_ = -1;
    QString refusal_;
};
