#pragma once

#include <chrono>

#include "engine/ThreadClock.h"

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
