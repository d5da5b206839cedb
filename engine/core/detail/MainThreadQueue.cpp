/*
 * Gathers callbacks under a mutex and runs them in batches on the thread that calls runPending.
 */
#include "engine/core/detail/MainThreadQueue.h"

namespace engine {

MainThreadQueue& MainThreadQueue::getInstance() {
    static MainThreadQueue queue;
    return queue;
}

void MainThreadQueue::post(std::function<void()> work) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(work));
}

void MainThreadQueue::runPending() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Taking the whole list frees the lock before any work runs, so work may post again
        // without deadlocking.
        batch.swap(pending_);
    }
    for (auto& work : batch) work();
}

bool MainThreadQueue::empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return pending_.empty();
}

}  // namespace engine
