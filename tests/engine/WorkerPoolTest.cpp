/*
 * Checks that a WorkerPool runs a job only when a worker is free and otherwise drops it. The jobs
 * block on a shared Gate, which keeps workers busy for as long as a test needs.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <atomic>

#include "engine/GameEngine.h"
#include "engine/WorkerPool.h"

namespace {

struct Gate {
    std::atomic<int> started{0};
    std::atomic<bool> release{false};
};

void BlockingJob(void* argument) {
    auto* gate = static_cast<Gate*>(argument);
    gate->started.fetch_add(1);
    while (!gate->release.load()) SDL_Delay(1);
}

TEST(WorkerPool, TheEnginePoolDropsEveryJob) {
    GameEngine engine;
    engine.GetWorkerPool().Create();
    Gate gate;
    auto job = MakeMessage<MsgRunJob>();
    job.job = &BlockingJob;
    job.argument = &gate;
    engine.Bus().Broadcast(job);
    // Gives a job that was started after all the time to show up in the counter.
    SDL_Delay(20);
    EXPECT_EQ(gate.started.load(), 0);
    EXPECT_EQ(engine.GetWorkerPool().WorkerCount(), 0u);
    engine.GetWorkerPool().Destroy();
}

TEST(WorkerPool, TwoWorkersRunTwoJobsAndDropAThird) {
    WorkerPool pool(2);
    pool.Create();
    Gate gate;
    EXPECT_TRUE(pool.Dispatch(&BlockingJob, &gate));
    EXPECT_TRUE(pool.Dispatch(&BlockingJob, &gate));
    EXPECT_FALSE(pool.Dispatch(&BlockingJob, &gate));
    for (int i = 0; i < 2000 && gate.started.load() < 2; ++i) SDL_Delay(1);
    EXPECT_EQ(gate.started.load(), 2);
    // Must come before Destroy: a job leaves its loop only once it sees this flag.
    gate.release = true;
    pool.Destroy();
    EXPECT_EQ(gate.started.load(), 2);
}

TEST(WorkerPool, DestroyingIdleWorkersReturns) {
    WorkerPool pool(3);
    pool.Create();
    pool.Destroy();
    EXPECT_EQ(pool.WorkerCount(), 0u);
}

}  // namespace
