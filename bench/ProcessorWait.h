#pragma once
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

// How long the calling thread has waited for a processor while it could have run, in
// milliseconds. On a busy machine other processes take the processors for a while; a
// figure less this time is the program's own, whether it runs or waits on something of its
// own. Each thread keeps its schedstat file open and reads it again from the start: a read
// costs a few microseconds, no opening or closing of a file.
inline double queuedMillis() {
    thread_local const int stat = ::open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC);
    if (stat < 0) return 0;
    char text[128];
    const ssize_t length = ::pread(stat, text, sizeof text - 1, 0);
    if (length <= 0) return 0;
    text[length] = '\0';
    // "<run time ns> <wait time ns> <slices>"
    char* end = nullptr;
    std::strtoull(text, &end, 10);
    return double(std::strtoull(end, nullptr, 10)) / 1e6;
}

// How many times the calling thread has gone to sleep of its own accord (on a lock, a pool of
// its own, a read from the disk or its event loop's wait), as opposed to being taken off its
// processor.
inline long voluntarySwitches() {
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}
