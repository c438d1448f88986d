#pragma once
// Saves written by a thread of their own, so a frame never waits on the disk. The pending
// writes of one file are coalesced: a burst of saves of a file costs one write, and appends to
// a file join into one. Files land in the order they were first queued (a record written
// before the file it describes stays before it), each as safely as a direct write: a
// replacement is atomic, an append is flushed. Settle waits until everything queued is on disk.
#include <sys/types.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace rt {

class WriteBehind {
public:
    WriteBehind() = default;
    /// Writes whatever is still queued, then stops the thread.
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    /// The file at `path` is to hold `bytes` (replaced atomically). `failure` is logged when the
    /// write fails; the previous file then stays whole.
    void Replace(std::string path, std::string bytes, mode_t mode, std::string failure);
    /// `bytes` are to be added at the end of the file at `path` (created when absent).
    void Append(std::string path, std::string bytes, mode_t mode, std::string failure);
    /// Returns once everything queued so far has been written (or has failed).
    void Settle();
    /// Writes done since the start, coalesced ones counted once.
    size_t Written() const;

private:
    enum class Kind { Replace, Append };
    struct Pending {
        std::string path;
        Kind kind;
        std::string bytes;
        mode_t mode;
        std::string failure;
    };
    void Queue(Pending next);
    void Run();
    static void Land(const Pending& p);

    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable settled;
    std::vector<Pending> queued;
    bool busy = false;
    bool stopping = false;
    size_t written = 0;
    std::thread thread;
};

}  // namespace rt
