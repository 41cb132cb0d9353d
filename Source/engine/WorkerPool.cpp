/*
 * Runs jobs on a fixed set of threads with no queue, so a job that finds every worker busy is
 * dropped. Create starts the threads, Dispatch marks an idle worker busy and posts its semaphore,
 * and Run calls the job, then clears the mark. Each worker's own mutex guards its job, argument
 * and flags.
 */
#include "engine/WorkerPool.h"

#include <SDL.h>

// A negative count becomes zero; cast directly, -1 would ask for a huge vector.
WorkerPool::WorkerPool(int workerCount) : m_workers(static_cast<std::size_t>(workerCount > 0 ? workerCount : 0)) {}

WorkerPool::~WorkerPool() { Destroy(); }

void WorkerPool::Create() {
    if (m_mutex != nullptr) return;
    m_mutex = SDL_CreateMutex();
    for (Worker*& slot : m_workers) {
        slot = new Worker();
        slot->wake = SDL_CreateSemaphore(0);
        slot->mutex = SDL_CreateMutex();
        slot->thread = SDL_CreateThread(&WorkerPool::Run, "worker", slot);
    }
}

bool WorkerPool::Dispatch(Job job, void* argument) {
    if (m_mutex == nullptr) return false;
    bool dispatched = false;
    SDL_LockMutex(m_mutex);
    for (Worker* worker : m_workers) {
        if (worker == nullptr) continue;
        SDL_LockMutex(worker->mutex);
        const bool busy = worker->busy;
        if (!busy) {
            worker->busy = true;
            // The job is stored before the wake-up, so the worker sees it.
            worker->job = job;
            worker->argument = argument;
        }
        SDL_UnlockMutex(worker->mutex);
        if (!busy) {
            // The semaphore keeps the post, so a worker that is not yet waiting still wakes for
            // it.
            SDL_SemPost(worker->wake);
            dispatched = true;
            break;
        }
    }
    SDL_UnlockMutex(m_mutex);
    return dispatched;
}

int WorkerPool::Run(void* data) {
    auto* worker = static_cast<Worker*>(data);
    for (;;) {
        SDL_LockMutex(worker->mutex);
        const bool stop = worker->stop;
        SDL_UnlockMutex(worker->mutex);
        if (stop) return 0;

        SDL_SemWait(worker->wake);

        SDL_LockMutex(worker->mutex);
        Job job = worker->job;
        void* argument = worker->argument;
        SDL_UnlockMutex(worker->mutex);
        // No pool lock is held here, so a job may itself call Dispatch. The job is null when
        // Destroy woke an idle worker.
        if (job != nullptr) job(argument);

        SDL_LockMutex(worker->mutex);
        worker->job = nullptr;
        worker->argument = nullptr;
        worker->busy = false;
        SDL_UnlockMutex(worker->mutex);
    }
}

void WorkerPool::Destroy() {
    for (Worker*& worker : m_workers) {
        if (worker == nullptr) continue;
        SDL_LockMutex(worker->mutex);
        worker->stop = true;
        SDL_UnlockMutex(worker->mutex);
        // An idle worker wakes, finds no job, loops and sees stop. The thread must be joined
        // before its semaphore and mutex go.
        SDL_SemPost(worker->wake);
        SDL_WaitThread(worker->thread, nullptr);
        SDL_DestroySemaphore(worker->wake);
        SDL_DestroyMutex(worker->mutex);
        delete worker;
        worker = nullptr;
    }
    // With the slots gone, a later Create starts no threads.
    m_workers.clear();
    if (m_mutex != nullptr) {
        SDL_DestroyMutex(m_mutex);
        m_mutex = nullptr;
    }
}

void WorkerPool::OnMessage(void* pool, Message& message) {
    if (message.id != MsgRunJob) return;
    auto& m = As<MsgRunJob>(message);
    static_cast<WorkerPool*>(pool)->Dispatch(m.job, m.argument);
}
