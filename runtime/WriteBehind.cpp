#include "runtime/WriteBehind.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/Log.h"
#include "runtime/SafeFile.h"

namespace rt {

WriteBehind::~WriteBehind() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_one();
    if (thread.joinable()) thread.join();
}

void WriteBehind::Replace(std::string path, std::string bytes, mode_t mode, std::string failure) {
    Queue({std::move(path), Kind::Replace, std::move(bytes), mode, std::move(failure)});
}

void WriteBehind::Append(std::string path, std::string bytes, mode_t mode, std::string failure) {
    Queue({std::move(path), Kind::Append, std::move(bytes), mode, std::move(failure)});
}

void WriteBehind::Queue(Pending next) {
    {
        std::lock_guard lock(mutex);
        Pending* same = nullptr;
        for (Pending& p : queued)
            if (p.path == next.path) same = &p;
        if (!same) {
            queued.push_back(std::move(next));
        } else if (next.kind == Kind::Replace) {
            // The newer content wins; the file keeps its place in the order.
            same->kind = Kind::Replace;
            same->bytes = std::move(next.bytes);
            same->mode = next.mode;
            same->failure = std::move(next.failure);
        } else {
            same->bytes += next.bytes;  // onto a pending replacement or a pending append alike
        }
        if (!thread.joinable()) thread = std::thread([this] { Run(); });
    }
    wake.notify_one();
}

void WriteBehind::Settle() {
    std::unique_lock lock(mutex);
    settled.wait(lock, [&] { return queued.empty() && !busy; });
}

size_t WriteBehind::Written() const {
    std::lock_guard lock(mutex);
    return written;
}

void WriteBehind::Run() {
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return stopping || !queued.empty(); });
        if (queued.empty()) return;  // stopping, and nothing left to write
        std::vector<Pending> batch;
        batch.swap(queued);
        busy = true;
        lock.unlock();
        for (const Pending& p : batch) Land(p);
        lock.lock();
        busy = false;
        written += batch.size();
        if (queued.empty()) settled.notify_all();
    }
}

void WriteBehind::Land(const Pending& p) {
    std::string error;
    bool ok = false;
    if (p.kind == Kind::Replace) {
        ok = safefile::WriteAtomic(p.path, p.bytes, p.mode, error);
    } else if (const int fd = safefile::OpenForAppend(p.path, p.mode, error); fd >= 0) {
        ok = safefile::WriteAll(fd, p.bytes) && ::fdatasync(fd) == 0;
        if (!ok) error = std::strerror(errno);
        ::close(fd);
    }
    if (!ok) Log::Error(p.failure + " (" + error + ")");
}

}  // namespace rt
