#pragma once
// Push ids: 20 characters, 8 of creation time in milliseconds and 12 random, from an alphabet in
// byte order, so that ids of one generator are strictly increasing.
#include <array>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>

namespace vs {

class PushIdGenerator {
public:
    PushIdGenerator();
    std::string Next(std::int64_t nowMs);

private:
    std::mutex mutex;
    std::mt19937_64 random;
    std::int64_t lastTime = -1;
    std::array<int, 12> lastRandom{};
};

}  // namespace vs
