#pragma once
// The coach: which placement of the decks in hand is best. It plays the whole hand on copies of
// the rules model — every order of the decks, every anchor, every turn the allowance permits —
// and scores each line by the points it makes and by the room it leaves on the board for the
// pieces still to come (how many kinds of piece still fit, in how many places, and the free
// cells). The first move of the best line is the advice.
#include <array>
#include <cstdint>
#include <memory>

#include "core/rules/GameState.h"

namespace veltrane::coach {

class BoardMasks;

/// How a line is valued; points are worth `points` each, the room terms are per unit.
struct CoachWeights {
    int points = 4;
    /// Per kind of piece (of the ten) that still fits somewhere unturned.
    int kindFits = 40;
    /// Per place a kind of piece still fits, counted up to placeCap places per kind.
    int place = 3;
    int placeCap = 8;
    int freeCell = 2;
    /// A rotation of the allowance spent on the way.
    int rotation = 60;
    /// A line that ends the game before the hand is played out.
    int64_t gameOver = 1'000'000;
    /// Positions the search may value before it stops with the best line found so far; half as
    /// many again for the search that turns every move.
    int64_t budget = 60'000;
};

struct CoachPlan {
    bool found = false;
    /// The best line, played in this order; moves[0] is the advice.
    std::array<rules::Move, 3> moves{};
    int length = 0;
    /// The points of each move of the line, as the rules would score them.
    std::array<int32_t, 3> points{};
    int64_t value = 0;

    const rules::Move& First() const { return moves[0]; }
};

class Coach {
public:
    explicit Coach(CoachWeights weights = {});
    ~Coach();
    Coach(const Coach&) = delete;
    Coach& operator=(const Coach&) = delete;

    /// The best line for the decks in hand (found is false when nothing can be played).
    CoachPlan Advise(const rules::GameState& game);
    /// Positions valued by the last Advise (lines ended and moves played on copies).
    int64_t LastPositions() const { return positions; }

private:
    struct Line;
    /// What the search carries beside the state: the board as bits, what the line scored and
    /// spent so far, and the move that led here when it set nothing off.
    struct Node {
        uint64_t taken = 0;
        std::array<uint64_t, 9> byValue{};
        int32_t points = 0;
        int rotations = 0;
        int quietSlot = -1;
        int quietType = 0;
        uint64_t quietCover = 0;
    };
    int64_t Search(const rules::GameState& state, const Node& node, int depth);
    bool OutOfBudget() const { return positions > budgetEnd; }
    bool NothingFits(const rules::Decks& decks, uint64_t taken) const;
    bool OverIfSwapped(const rules::GameState& state, const Node& node, int slot, uint64_t covered) const;
    int64_t Room(uint64_t taken) const;
    int64_t Ended(int32_t points, int rotations, uint64_t taken) const;

    CoachWeights weights;
    std::unique_ptr<BoardMasks> masks;
    std::unique_ptr<Line[]> lines;
    rules::MoveOutcome outcome;
    rules::CascadeOutcome cascade;
    mutable int64_t positions = 0;
    /// The value of the best whole line found so far in this search.
    int64_t bestSoFar = 0;
    bool turnsDeep = false;
    int64_t budgetEnd = 0;
};

}  // namespace veltrane::coach
