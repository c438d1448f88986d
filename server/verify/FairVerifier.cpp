#include "server/verify/FairVerifier.h"

#include <algorithm>

namespace vs {

FairVerifier::FairVerifier(ReplayVerifier& v, unsigned n)
    : verifier(v), concurrent(std::max(1u, n)), perAccount(std::max(1u, concurrent - 1)) {}

std::optional<FairVerifier::Turn> FairVerifier::Enter(const std::string& account) {
    std::lock_guard lock(mutex);
    if (!running.emplace(account, 0).second) return std::nullopt;
    return Turn(*this, account);
}

FairVerifier::Turn::~Turn() {
    if (!owner) return;
    std::lock_guard lock(owner->mutex);
    owner->running.erase(account);
}

ReplayOutcome FairVerifier::Turn::Check(std::string_view base64Text) {
    FairVerifier& f = *owner;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(f.verifier.Limits().timeoutMs);
    {
        std::unique_lock lock(f.mutex);
        const bool free = f.freed.wait_until(
            lock, deadline, [&] { return f.runningAll < f.concurrent && f.running[account] < f.perAccount; });
        if (!free) return ReplayOutcome::Failed("no checker was free in time");
        ++f.runningAll;
        ++f.running[account];
    }
    ReplayOutcome outcome = f.verifier.Check(base64Text);
    {
        std::lock_guard lock(f.mutex);
        --f.runningAll;
        --f.running[account];
    }
    f.freed.notify_all();
    return outcome;
}

}  // namespace vs
