#pragma once

#include <ctime>

// The calling thread's processor time in seconds: on a loaded machine the
// wall clock also counts the time other programs held the core.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
