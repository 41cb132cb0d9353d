#pragma once

#include <vector>

#include "engine/Message.h"

struct SDL_Thread;
struct SDL_semaphore;
struct SDL_mutex;

// Threads that each run one job (a function and one argument) at a time,
// woken by their own semaphore. The engine builds the pool with no workers, so
// as the game stands no job sent to it ever runs; nothing may wait on one.
class WorkerPool {
public:
    using Job = void (*)(void*);

    struct Worker {
        SDL_Thread* thread = nullptr;
        SDL_semaphore* wake = nullptr;
        SDL_mutex* mutex = nullptr;
        Job job = nullptr;
        void* argument = nullptr;
        bool stop = false;
        bool busy = false;
    };

    WorkerPool() = default;
    // A pool with that many workers; the engine's own pool has none.
    explicit WorkerPool(int workerCount);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Create();
    // Hands the job to the first idle worker; answers false when it was dropped.
    bool Dispatch(Job job, void* argument);
    void Destroy();

    static void OnMessage(void* pool, Message& message);

    std::size_t WorkerCount() const { return m_workers.size(); }

private:
    static int Run(void* worker);

    std::vector<Worker*> m_workers;
    SDL_mutex* m_mutex = nullptr;
};
