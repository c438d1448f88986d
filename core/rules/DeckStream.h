#pragma once
// Where the decks' pieces come from: a random stream of the game's own, seeded with the deck
// seed, apart from the world's random that effects and particles also draw from. Each refill
// of the three decks draws from a generator derived from the seed and the refill's number, so
// a resumed game needs only the seed and how many refills it had, and the same seed with the
// same moves always deals the same game. Integer arithmetic throughout: every build, the game's
// and the server's, deals the same pieces.
#include <cstdint>

namespace veltrane::rules {

/// SplitMix64 with an unbiased draw below a bound.
class DeckDraw {
public:
    explicit DeckDraw(uint64_t start) : state(start) {}
    uint64_t Next();
    /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);

private:
    uint64_t state;
};

class DeckStream {
public:
    DeckStream() = default;
    DeckStream(uint64_t dealSeed, uint32_t fillsDone) : seed(dealSeed), fills(fillsDone) {}

    uint64_t Seed() const { return seed; }
    /// Refills drawn so far.
    uint32_t Fills() const { return fills; }
    /// The generator of the next refill.
    DeckDraw NextFill();

    friend bool operator==(const DeckStream&, const DeckStream&) = default;

private:
    uint64_t seed = 0;
    uint32_t fills = 0;
};

}  // namespace veltrane::rules
