#pragma once

#include <chrono>
#include <ctime>

// The calling thread's processor time in seconds: on a loaded machine the
// wall clock also counts the time other programs held the core.
inline double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs a block of work and adds the wall and thread-processor seconds it took
// to the totals.
template <class Work>
void TimeBlock(double& seconds, double& cpuSeconds, Work work) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ThreadSeconds();
    work();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cpuSeconds += ThreadSeconds() - cpuStart;
}
