#pragma once
// The run's seeded random source, so a run can be replayed with the same seed.
#include <cstdint>
#include <random>

namespace rt {

class Random {
public:
    explicit Random(uint64_t seed = 0) : engine(seed) {}
    void Seed(uint64_t seed) { engine.seed(seed); }

    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine);
    }
    /// Float in [minInclusive, maxInclusive], both ends reachable.
    float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        // Draw on a fine integer lattice so both ends occur.
        constexpr uint32_t steps = 1u << 24;
        const uint32_t k = std::uniform_int_distribution<uint32_t>(0, steps)(engine);
        return minInclusive + (maxInclusive - minInclusive) * (static_cast<float>(k) / steps);
    }

private:
    std::mt19937_64 engine;
};

}  // namespace rt
