#pragma once
// Completions of cloud requests may be produced on any thread; they are posted here and run
// on the main loop when the queue is drained, once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace veltrane::cloud {

class MainLoopQueue {
public:
    /// Thread safe.
    void Post(std::function<void()> fn);
    /// Runs what was posted before this call, in order; work posted while draining waits for
    /// the next drain. Main loop only.
    void Drain();
    /// Called after each Post, on the posting thread (the main loop wakes for the completion);
    /// thread safe, and never called again once replaced.
    void SetWake(std::function<void()> fn);

private:
    mutable std::mutex mutex;
    std::function<void()> wake;
    std::vector<std::function<void()>> items;
};

}  // namespace veltrane::cloud
