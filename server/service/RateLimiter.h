#pragma once
// Token buckets per client: each client may spend `burst` at once and earns `perSecond` back.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vs {

class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    /// perSecond 0: no limit.
    RateLimiter(double perSecond, double burst);

    /// 0 when the client may go on (one token spent); else the whole seconds until it may.
    unsigned Take(const std::string& client, Clock::time_point now = Clock::now());

private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    void ForgetFullBuckets(Clock::time_point now);

    double perSecond, burst;
    std::mutex mutex;
    std::unordered_map<std::string, Bucket> buckets;
};

}  // namespace vs
