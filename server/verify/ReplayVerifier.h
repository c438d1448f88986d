#pragma once
// Replays an uploaded replay with the rules model, in this process, on the caller's thread (the
// server's verification pool). A replay is outside input: its size is capped before it is
// decoded, its moves before they are played, and its time while it plays. Checks run a few at a
// time; the rest wait for a free slot within the same time.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>

#include "server/verify/ReplayOutcome.h"

namespace vs {

struct ReplayLimits {
    std::size_t maxReplayBytes = 600032;
    unsigned timeoutMs = 30000;  ///< waiting for a free slot and playing the replay
    unsigned maxMoves = 100000;
    unsigned concurrent = 2;  ///< checks at once
};

class ReplayVerifier {
public:
    explicit ReplayVerifier(ReplayLimits limits);

    /// Decodes the replay (base64, size-capped) and replays it; a failed outcome says why.
    ReplayOutcome Check(std::string_view base64Text);
    const ReplayLimits& Limits() const { return limits; }

private:
    ReplayLimits limits;
    std::mutex mutex;
    std::condition_variable freed;
    unsigned running = 0;
};

}  // namespace vs
