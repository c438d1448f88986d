#include "core/flow/Promotion.h"

#include <memory>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/rules/ChainScore.h"

namespace veltrane {

void Promotion::Reset(Base& board) {
    for (int y = 0; y < board.size; ++y)
        for (int x = 0; x < board.size; ++x)
            if (GamePiece* p = board.GetGamePiece(x, y)) p->promotion = std::make_shared<std::vector<int>>(1, p->value);
}

int Promotion::FilterPromotion(const std::vector<int>& promotion) { return rules::RunFromNine(promotion); }

Promotion::Points Promotion::Score(const std::vector<int>& promotion) {
    const rules::ChainPoints p = rules::ScoreChain(promotion);
    return {p.counts, p.score, p.run};
}

}  // namespace veltrane
