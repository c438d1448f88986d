#include "core/coach/Coach.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "core/coach/BoardMasks.h"

namespace veltrane::coach {
namespace {

constexpr int64_t kNone = std::numeric_limits<int64_t>::min();

bool Empty(const rules::Decks& decks) {
    return std::all_of(decks.begin(), decks.end(), [](const rules::DeckPiece& d) { return d.Empty(); });
}

}  // namespace

// The best line found from one depth on: its moves from that depth and their points.
struct Coach::Line {
    std::array<rules::Move, 3> moves{};
    std::array<int32_t, 3> points{};
};

Coach::Coach(CoachWeights w) : weights(w), lines(std::make_unique<Line[]>(4)) {}
Coach::~Coach() = default;

int64_t Coach::Room(Bits taken) const {
    int64_t room = weights.freeCell * std::popcount(masks->All() & ~taken);
    for (int places : masks->PlacesLeft(taken))
        if (places > 0) room += weights.kindFits + int64_t{weights.place} * std::min(places, weights.placeCap);
    return room;
}

int64_t Coach::Ended(int32_t points, int rotations, Bits taken) const {
    ++positions;
    return int64_t{weights.points} * points - int64_t{weights.rotation} * rotations + Room(taken);
}

CoachPlan Coach::Advise(const rules::GameState& game) {
    CoachPlan plan;
    positions = 0;
    if (game.over || Empty(game.decks) || game.board.side < 1 || game.board.side > rules::Board::kMaxSide) return plan;
    if (!masks || masks->Side() != game.board.side) masks = std::make_unique<BoardMasks>(game.board.side);
    lines[0] = Line{};
    const int64_t value = Search(game, 0, 0, 0);
    if (value == kNone) return plan;
    plan.found = true;
    plan.value = value;
    plan.length = static_cast<int>(
        std::count_if(game.decks.begin(), game.decks.end(), [](const rules::DeckPiece& d) { return !d.Empty(); }));
    plan.moves = lines[0].moves;
    plan.points = lines[0].points;
    // A line the game ends in before the hand is out is shorter.
    rules::GameState check = game;
    for (int k = 0; k < plan.length; ++k) {
        if (check.over) {
            plan.length = k;
            break;
        }
        check.Apply(plan.moves[static_cast<size_t>(k)], outcome);
    }
    return plan;
}

// The best value of playing out the hand from `state`, `depth` moves into the line, with
// `points` scored and `rotations` spent so far; kNone when no deck fits anywhere.
int64_t Coach::Search(const rules::GameState& state, int depth, int32_t points, int rotations) {
    const Bits taken = Taken(state.board);
    const std::array<Bits, 9> byValue = CellsByValue(state.board);
    int left = 0;
    for (const rules::DeckPiece& d : state.decks) left += d.Empty() ? 0 : 1;
    const bool last = left == 1;
    Line& best = lines[static_cast<size_t>(depth)];
    int64_t bestValue = kNone;
    const auto keep = [&](int64_t value, const rules::Move& m, int32_t scored) {
        if (value <= bestValue) return;
        bestValue = value;
        if (!last) best = lines[static_cast<size_t>(depth + 1)];
        best.moves[static_cast<size_t>(depth)] = m;
        best.points[static_cast<size_t>(depth)] = scored;
    };

    for (int slot = 0; slot < 3; ++slot) {
        const rules::DeckPiece& piece = state.decks[static_cast<size_t>(slot)];
        if (piece.Empty()) continue;
        // A single cell looks the same at every turn; a turn costs a rotation unless turns are free.
        const bool canTurn = piece.count >= 2 && (state.turnsFree || state.rotationsLeft > 0);
        for (int turns = 0; turns < (canTurn ? 4 : 1); ++turns) {
            const int spent = rotations + (turns > 0 && !state.turnsFree ? 1 : 0);
            for (Bits anchors = masks->FittingAnchors(piece.type, turns, taken); anchors; anchors &= anchors - 1) {
                const int anchor = std::countr_zero(anchors);
                const rules::Move move{slot, {anchor % rules::Board::kMaxSide, anchor / rules::Board::kMaxSide}, turns};
                const Bits covered = masks->Cover(piece.type, turns, anchor);
                // A drop none of whose cells touches its own number sets nothing off: it only
                // takes room, and needs no cascade played.
                bool quiet = true;
                for (int k = 0; k < piece.count && quiet; ++k) {
                    const int cell = anchor + masks->Shift(piece.type, turns, k);
                    quiet =
                        (masks->Around(cell) & byValue[static_cast<size_t>(piece.values[static_cast<size_t>(k)])]) == 0;
                }
                if (quiet && last) {
                    keep(Ended(points, spent, taken | covered), move, 0);
                    continue;
                }
                rules::GameState next = state;
                int32_t scored = 0;
                if (quiet) {
                    // What Apply does for a drop that sets nothing off, without the refill
                    // (more decks are still in hand).
                    for (int k = 0; k < piece.count; ++k) {
                        const int cell = anchor + masks->Shift(piece.type, turns, k);
                        next.board.value[static_cast<size_t>(cell)] = piece.values[static_cast<size_t>(k)];
                    }
                    next.decks[static_cast<size_t>(slot)] = rules::DeckPiece{};
                    if (turns > 0 && !state.turnsFree) --next.rotationsLeft;
                    next.over = true;
                    for (const rules::DeckPiece& d : next.decks)
                        if (!d.Empty() && masks->FittingAnchors(d.type, 0, taken | covered)) next.over = false;
                } else {
                    next.Apply(move, outcome);
                    scored = outcome.cascade.points;
                }
                const int32_t total = points + scored;
                if (last) {
                    // The refill is the stream's secret: the line is valued by the room it leaves.
                    keep(Ended(total, spent, Taken(next.board)), move, scored);
                } else if (next.over) {
                    ++positions;
                    keep(int64_t{weights.points} * total - weights.gameOver, move, scored);
                } else {
                    const int64_t value = Search(next, depth + 1, total, spent);
                    if (value != kNone) keep(value, move, scored);
                }
            }
        }
    }
    return bestValue;
}

}  // namespace veltrane::coach
