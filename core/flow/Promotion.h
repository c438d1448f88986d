#pragma once
// A piece's promotion list: the values it absorbed in one move, shared by every piece that
// merged into it. What a list is worth when it is settled, and the run of 9, 8, 7 … it ends
// with (the achievement it may earn).
#include <cstdint>
#include <vector>

namespace veltrane {

class Base;

class Promotion {
public:
    struct Points {
        bool counts = false;  ///< two or more distinct values
        int32_t score = 0;    ///< n² × 9 for n distinct values
        int run = 0;          ///< FilterPromotion of the distinct values
    };

    /// Gives every resting piece a fresh list holding its own value.
    static void Reset(Base& board);
    /// How many values at the end of the list run down from 9 (9, 8, 7, …).
    static int FilterPromotion(const std::vector<int>& promotion);
    static Points Score(const std::vector<int>& promotion);
};

}  // namespace veltrane
