#include "server/verify/ReplayVerifier.h"

#include "formats/base64/Base64.h"
#include "server/verify/ReplayRules.h"

namespace vs {

ReplayVerifier::ReplayVerifier(ReplayLimits l) : limits(l) {
    if (limits.concurrent == 0) limits.concurrent = 1;
}

ReplayOutcome ReplayVerifier::Check(std::string_view base64Text) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(limits.timeoutMs);
    if (base64Text.size() > veltrane::base64::EncodedLength(limits.maxReplayBytes))
        return ReplayOutcome::Failed("the replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes");
    auto bytes = veltrane::base64::Decode(base64Text, limits.maxReplayBytes);
    if (!bytes) return ReplayOutcome::Failed("the replay is not base64");
    {
        std::unique_lock lock(mutex);
        if (!freed.wait_until(lock, deadline, [&] { return running < limits.concurrent; }))
            return ReplayOutcome::Failed("no checker was free in time");
        ++running;
    }
    ReplayOutcome outcome = ReplayWithRules(*bytes, limits.maxMoves, deadline);
    {
        std::lock_guard lock(mutex);
        --running;
    }
    freed.notify_one();
    if (!outcome.ok && Clock::now() >= deadline)
        return ReplayOutcome::Failed("the replay took longer than " + std::to_string(limits.timeoutMs) + " ms");
    return outcome;
}

}  // namespace vs
