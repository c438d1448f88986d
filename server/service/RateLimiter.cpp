#include "server/service/RateLimiter.h"

#include <cmath>

namespace vs {

// Beyond this many clients the buckets that have filled up again are dropped: a full bucket is
// the same as none, so memory follows the clients that are actually spending.
static constexpr std::size_t kPruneAbove = 100000;

RateLimiter::RateLimiter(double rate, double size) : perSecond(rate), burst(std::max(1.0, size)) {}

void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
    for (auto it = buckets.begin(); it != buckets.end();) {
        double seconds = std::chrono::duration<double>(now - it->second.updated).count();
        if (it->second.tokens + seconds * perSecond >= burst)
            it = buckets.erase(it);
        else
            ++it;
    }
}

unsigned RateLimiter::Take(const std::string& client, Clock::time_point now) {
    if (perSecond <= 0) return 0;
    std::lock_guard lock(mutex);
    if (buckets.size() > kPruneAbove) ForgetFullBuckets(now);
    auto [it, fresh] = buckets.try_emplace(client, Bucket{burst, now});
    Bucket& b = it->second;
    if (!fresh) {
        double seconds = std::chrono::duration<double>(now - b.updated).count();
        b.tokens = std::min(burst, b.tokens + std::max(0.0, seconds) * perSecond);
        b.updated = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    return static_cast<unsigned>(std::ceil((1 - b.tokens) / perSecond));
}

}  // namespace vs
