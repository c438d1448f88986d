#include "core/rules/DeckStream.h"

namespace veltrane::rules {
namespace {

uint64_t Mix(uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t DeckDraw::Next() {
    state += 0x9E3779B97F4A7C15ull;
    return Mix(state);
}

int DeckDraw::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Draws in the short top slice of the 64-bit range would favour small results: redraw them.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t v = Next();
    while (v >= limit) v = Next();
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(v % span));
}

DeckDraw DeckStream::NextFill() {
    // The refill's number goes through the mixer with the seed, so refills are unrelated.
    return DeckDraw(Mix(seed ^ Mix(0x5EEDDECC00000000ull + fills++)));
}

}  // namespace veltrane::rules
