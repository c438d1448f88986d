#pragma once
// Runs a request's transaction again when the database gave it up for a conflicting one. Every
// effect of a request is inside its transaction, so running it again is safe; a short random
// pause lets the writer that won finish first. A write whose rules read beyond what it held runs
// again holding that too (readsToLock). After kAttempts the conflict is passed on (503).
#include <chrono>
#include <random>
#include <thread>
#include <vector>

#include "server/store/TreeStore.h"

namespace vs {

/// On this thread: how many times the running request has lost a conflict (0 on its first try).
inline thread_local int conflictsLost = 0;
/// On this thread: what the running request's rules read beyond what its writes hold, found by
/// an earlier try, so that the next one locks it too (TreeStore::Unguarded).
inline thread_local std::vector<Path> readsToLock;

template <class Work>
auto RetryOnConflict(Work&& work) -> decltype(work()) {
    constexpr int kAttempts = 40;
    thread_local std::minstd_rand random{std::random_device{}()};
    struct Reset {
        ~Reset() {
            conflictsLost = 0;
            readsToLock.clear();
        }
    } reset;
    for (int attempt = 1;; ++attempt) {
        try {
            return work();
        } catch (const StoreConflict&) {
            if (attempt >= kAttempts) throw;
            conflictsLost = attempt;
            // Up to 1, 2, 4 … 32 ms: many writers on one counter spread out instead of colliding again.
            unsigned ceilingUs = 1000u << std::min(attempt - 1, 5);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % ceilingUs));
        }
    }
}

}  // namespace vs
