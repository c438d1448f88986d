#pragma once
// Replays an uploaded replay in a child process of its own: the server binary run as
// "check-replay", which plays the moves with the game's rules. A child can be killed when it
// overruns its time and its crash is only its own, so a hostile replay can neither hang nor bring
// down the server. Checks run a few at a time; the rest wait for a free slot within the same time.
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
    unsigned timeoutMs = 30000;  ///< waiting for a free checker and playing the replay
    unsigned maxMoves = 100000;
    unsigned concurrent = 2;  ///< checker processes at once
};

class ReplayVerifier {
public:
    /// `program` is the server binary to run as the checker ("/proc/self/exe": this one).
    explicit ReplayVerifier(ReplayLimits limits, std::string program = "/proc/self/exe");

    /// Decodes the replay (base64, size-capped) and replays it; a failed outcome says why.
    ReplayOutcome Check(std::string_view base64Text);
    const ReplayLimits& Limits() const { return limits; }

private:
    ReplayOutcome RunChecker(const std::string& bytes, std::chrono::steady_clock::time_point deadline);

    ReplayLimits limits;
    std::string program;
    std::mutex mutex;
    std::condition_variable freed;
    unsigned running = 0;
};

}  // namespace vs
