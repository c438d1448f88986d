#include "tools/sim/ModelPlayer.h"

#include "core/rules/Cascade.h"
#include "core/rules/PieceShapes.h"

namespace veltrane::sim {

void ModelMoves(const rules::GameState& game, bool withTurns, std::vector<rules::Move>& out) {
    out.clear();
    if (game.over) return;
    for (int d = 0; d < 3; ++d) {
        const rules::DeckPiece& piece = game.decks[static_cast<size_t>(d)];
        if (piece.Empty()) continue;
        for (int r = 0; r < (withTurns ? 4 : 1); ++r)
            for (int y = 0; y < game.board.side; ++y)
                for (int x = 0; x < game.board.side; ++x)
                    if (game.Fits(piece, r, {x, y})) out.push_back({d, {x, y}, r});
    }
}

int ModelTouches(const rules::GameState& game, const rules::Move& m) {
    const rules::DeckPiece& piece = game.decks[static_cast<size_t>(m.slot)];
    const auto offsets = rules::PieceOffsets(piece.type, piece.count >= 2 ? m.turns : 0);
    int n = 0;
    for (size_t k = 0; k < offsets.size(); ++k) {
        const rules::Cell at{m.anchor.x + offsets[k].x, m.anchor.y + offsets[k].y};
        for (const rules::Cell& step : rules::kNeighbourSteps) {
            const rules::Cell next{at.x + step.x, at.y + step.y};
            if (game.board.OnBoard(next) && game.board.At(next) == piece.values[k]) ++n;
        }
    }
    return n;
}

int ChooseGreedy(const rules::GameState& game, const std::vector<rules::Move>& choices, rt::Random& pick) {
    int best = -1;
    // The ties by index; at most every placement of every deck and turn.
    thread_local std::vector<int> ties;
    ties.clear();
    for (size_t i = 0; i < choices.size(); ++i) {
        const int t = ModelTouches(game, choices[i]);
        if (t > best) best = t, ties.clear();
        if (t == best) ties.push_back(static_cast<int>(i));
    }
    if (ties.empty()) return -1;
    return ties[static_cast<size_t>(pick.Range(0, static_cast<int>(ties.size())))];
}

int ChooseCoached(coach::Coach& coach, const rules::GameState& game, const std::vector<rules::Move>& choices) {
    const coach::CoachPlan plan = coach.Advise(game);
    if (!plan.found) return -1;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i] == plan.First()) return static_cast<int>(i);
    return -1;
}

}  // namespace veltrane::sim
