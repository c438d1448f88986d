#include "core/coach/Coach.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <span>

#include "core/coach/BoardMasks.h"
#include "core/rules/Cascade.h"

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
    const Node root{Taken(game.board), CellsByValue(game.board), 0, 0, -1, 0, 0};
    // First the lines that turn only the first piece: quick, and a good line to beat. Then, with
    // rotations to spend, every turn of every move, cut by that line. A search that outgrows its
    // budget of positions stops and keeps the best whole line it found (the depth-first search
    // finds one at once), so the answer comes in time on the most open boards too; the budget is
    // counted, not timed, so the advice is the same on every machine.
    lines[0] = Line{};
    bestSoFar = kNone;
    turnsDeep = false;
    budgetEnd = weights.budget;
    int64_t value = Search(game, root, 0);
    if (value == kNone) return plan;
    if (game.turnsFree || game.rotationsLeft > 0) {
        const Line first = lines[0];
        turnsDeep = true;
        budgetEnd = positions + weights.budget / 2;
        const int64_t deeper = Search(game, root, 0);
        if (deeper != kNone && deeper > value)
            value = deeper;
        else
            lines[0] = first;
    }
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

// No deck in hand fits anywhere unturned: the game is over (GameState::NothingFits on bits).
bool Coach::NothingFits(const rules::Decks& decks, Bits taken) const {
    for (const rules::DeckPiece& d : decks)
        if (!d.Empty() && masks->FittingAnchors(d.type, 0, taken)) return false;
    return true;
}

// Whether the game would end after the grandparent's quiet moves were played the other way round:
// `slot`'s piece first, the earlier quiet move's after it.
bool Coach::OverIfSwapped(const rules::GameState& state, const Node& node, int slot, Bits covered) const {
    const Bits taken = (node.taken & ~node.quietCover) | covered;
    if (masks->FittingAnchors(node.quietType, 0, taken)) return false;
    for (int d = 0; d < 3; ++d) {
        const rules::DeckPiece& other = state.decks[static_cast<size_t>(d)];
        if (d != slot && !other.Empty() && masks->FittingAnchors(other.type, 0, taken)) return false;
    }
    return true;
}

// The best value of playing out the hand from `state`, `depth` moves into the line; kNone when
// no deck fits anywhere, or when no line from here can beat the best line already found.
int64_t Coach::Search(const rules::GameState& state, const Node& node, int depth) {
    int left = 0;
    for (const rules::DeckPiece& d : state.decks) left += d.Empty() ? 0 : 1;
    const bool last = left == 1;
    const int64_t roomNow = last ? Room(node.taken) : 0;
    Line& best = lines[static_cast<size_t>(depth)];
    int64_t bestValue = kNone;
    const auto keep = [&](int64_t value, const rules::Move& m, int32_t scored) {
        bestSoFar = std::max(bestSoFar, value);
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
        const bool canTurn =
            piece.count >= 2 && (state.turnsFree || state.rotationsLeft > 0) && (depth == 0 || turnsDeep);
        for (int turns = 0; turns < (canTurn ? 4 : 1); ++turns) {
            const int spent = node.rotations + (turns > 0 && !state.turnsFree ? 1 : 0);
            const Bits fitting = masks->FittingAnchors(piece.type, turns, node.taken);
            // A drop none of whose cells touches its own number sets nothing off: it only takes
            // room, and needs no cascade played. Those that set something off go first, so the
            // best line's value rises early and cuts more.
            const Bits touching = fitting & masks->TouchingAnchors(piece, turns, node.byValue);
            for (Bits anchors = touching; anchors; anchors &= anchors - 1) {
                if (OutOfBudget()) return bestValue;
                const int anchor = std::countr_zero(anchors);
                const rules::Move move{slot, {anchor % rules::Board::kMaxSide, anchor / rules::Board::kMaxSide}, turns};
                // The drop and its cascade on a copy, as Apply plays them; the rest of Apply
                // (the refill, the statistics) tells the search nothing.
                rules::GameState next = state;
                std::array<rules::Cell, rules::kMaxPieceCells> placed{};
                for (int k = 0; k < piece.count; ++k) {
                    const int cell = anchor + masks->Shift(piece.type, turns, k);
                    placed[static_cast<size_t>(k)] = {cell % rules::Board::kMaxSide, cell / rules::Board::kMaxSide};
                    next.board.value[static_cast<size_t>(cell)] = piece.values[static_cast<size_t>(k)];
                }
                rules::PlayCascade(next.board, std::span(placed.data(), static_cast<size_t>(piece.count)), cascade);
                const int32_t scored = cascade.points;
                const int32_t total = node.points + scored;
                const Bits taken = Taken(next.board);
                if (last) {
                    // The refill is the stream's secret: the line is valued by the room it leaves.
                    keep(Ended(total, spent, taken), move, scored);
                    continue;
                }
                next.decks[static_cast<size_t>(slot)] = rules::DeckPiece{};
                if (turns > 0 && !state.turnsFree) --next.rotationsLeft;
                if (NothingFits(next.decks, taken)) {
                    ++positions;
                    keep(int64_t{weights.points} * total - weights.gameOver, move, scored);
                    continue;
                }
                const Node child{taken, CellsByValue(next.board), total, spent, -1, 0, 0};
                const int64_t value = Search(next, child, depth + 1);
                if (value != kNone) keep(value, move, scored);
            }
            const Bits quiet = fitting & ~touching;
            if (!quiet) continue;
            if (last) {
                // Taking cells never makes room: no quiet drop here beats this.
                const int64_t bound = int64_t{weights.points} * node.points - int64_t{weights.rotation} * spent +
                                      roomNow - int64_t{weights.freeCell} * piece.count;
                if (bound <= bestSoFar) continue;
            }
            for (Bits anchors = quiet; anchors; anchors &= anchors - 1) {
                if (OutOfBudget()) return bestValue;
                const int anchor = std::countr_zero(anchors);
                const rules::Move move{slot, {anchor % rules::Board::kMaxSide, anchor / rules::Board::kMaxSide}, turns};
                const Bits covered = masks->Cover(piece.type, turns, anchor);
                // Two quiet drops in a row leave the same board in either order: only the order
                // of the lower deck first is played, unless the other order would end the game.
                if (node.quietSlot > slot && !OverIfSwapped(state, node, slot, covered)) continue;
                if (last) {
                    keep(Ended(node.points, spent, node.taken | covered), move, 0);
                    continue;
                }
                // What Apply does for a drop that sets nothing off, without the refill (more
                // decks are still in hand).
                rules::GameState next = state;
                Node child{node.taken | covered, node.byValue, node.points, spent, slot, piece.type, covered};
                for (int k = 0; k < piece.count; ++k) {
                    const int cell = anchor + masks->Shift(piece.type, turns, k);
                    const int v = piece.values[static_cast<size_t>(k)];
                    next.board.value[static_cast<size_t>(cell)] = static_cast<int8_t>(v);
                    child.byValue[static_cast<size_t>(v)] |= Bits{1} << cell;
                }
                next.decks[static_cast<size_t>(slot)] = rules::DeckPiece{};
                if (turns > 0 && !state.turnsFree) --next.rotationsLeft;
                if (NothingFits(next.decks, child.taken)) {
                    ++positions;
                    keep(int64_t{weights.points} * node.points - weights.gameOver, move, 0);
                    continue;
                }
                const int64_t value = Search(next, child, depth + 1);
                if (value != kNone) keep(value, move, 0);
            }
        }
    }
    return bestValue;
}

}  // namespace veltrane::coach
