#include "profile/cloud/MainLoopQueue.h"

namespace veltrane::cloud {

void MainLoopQueue::Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    items.push_back(std::move(fn));
    // The hook runs with the mutex held, so it must not call back into this queue.
    if (wake) wake();
}

void MainLoopQueue::SetWake(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    wake = std::move(fn);
}

void MainLoopQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex);
        batch.swap(items);
    }
    for (auto& fn : batch)
        if (fn) fn();
}

}  // namespace veltrane::cloud
