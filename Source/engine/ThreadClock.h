#pragma once

#include <ctime>

// The calling thread's processor time in seconds: unlike the wall clock, it
// leaves out the time other programs held the core.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
