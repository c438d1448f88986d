/*
 * Values a promotion list by its distinct entries and by the run it closes with.
 */
#include "core/flow/Promotion.h"

#include <algorithm>
#include <memory>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"

namespace veltrane {

void Promotion::Reset(Base& board) {
    for (int y = 0; y < board.size; ++y)
        for (int x = 0; x < board.size; ++x)
            if (GamePiece* p = board.GetGamePiece(x, y)) p->promotion = std::make_shared<std::vector<int>>(1, p->value);
}

// Walks back from the end and stops at the first miss: {3, 8, 9} gives 2, {9, 8} gives 0.
int Promotion::FilterPromotion(const std::vector<int>& promotion) {
    int count = 0;
    for (size_t i = promotion.size(); i-- > 0 && count < 9;) {
        if (promotion[i] != 9 - count) break;
        ++count;
    }
    return count;
}

// Keeps the first of each value: {7, 8, 8, 9} becomes {7, 8, 9}, worth 81 with a run of 3.
Promotion::Points Promotion::Score(const std::vector<int>& promotion) {
    std::vector<int> distinct;
    for (int v : promotion)
        if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
    const size_t n = distinct.size();
    if (n <= 1) return {};
    const float nf = static_cast<float>(n);
    return {true, static_cast<int32_t>(nf * nf) * 9, FilterPromotion(distinct)};
}

}  // namespace veltrane
