#pragma once
// What a promotion list is worth when it is settled: the values a piece absorbed in one move
// (shared by every piece that merged into it). n distinct values score n² × 9; the run of
// 9, 8, 7 … the distinct values end with is the achievement it may earn.
#include <cstdint>
#include <span>

namespace veltrane::rules {

struct ChainPoints {
    bool counts = false;  ///< two or more distinct values
    int32_t score = 0;
    int run = 0;
};

/// How many values at the end of the list run down from 9 (9, 8, 7, …).
int RunFromNine(std::span<const int> values);
/// The points of a whole list (repeats count once, in the order they first came).
ChainPoints ScoreChain(std::span<const int> promotion);

/// A promotion list as the scoring sees it: its distinct values in the order they first came.
/// A piece's value is 0..15 (the game's go up to 9). Plain data: `Chain{}` is the empty list,
/// and the drop cycle keeps an uninitialised arena of them.
struct Chain {
    uint16_t seen;
    int8_t count;
    int8_t order[16];

    void Add(int v) {
        if (v < 0 || v > 15 || (seen & (1u << v))) return;
        seen = static_cast<uint16_t>(seen | (1u << v));
        order[count++] = static_cast<int8_t>(v);
    }
    ChainPoints Points() const;
};

}  // namespace veltrane::rules
