#pragma once
// A practice game on the rules model: any board, a rotations allowance of its own, and unlimited
// undo of whole moves. The game is its deal (seed and allowance) and the moves played; undo
// takes the last move back and plays the others again, so the board, decks, score, rotations and
// the deck stream are exactly what they were before it, refills and game over included.
#include <cstdint>
#include <vector>

#include "core/coach/Coach.h"
#include "core/rules/GameState.h"
#include "core/types/Difficulty.h"

namespace veltrane::practice {

/// The turns a practice game starts with (its own, never the player's allowance).
inline constexpr int kPracticeRotations = 3;

class PracticeGame {
public:
    PracticeGame() : PracticeGame(Difficulty::Normal, 1) {}
    PracticeGame(Difficulty difficulty, uint64_t seed, int rotations = kPracticeRotations);

    /// The game as it stands.
    const rules::GameState& State() const { return state; }
    Difficulty GetDifficulty() const { return difficulty; }
    uint64_t Seed() const { return seed; }
    int StartRotations() const { return startRotations; }
    const std::vector<rules::Move>& Moves() const { return moves; }

    /// Plays the move; a refused move changes nothing and is not kept.
    rules::MoveOutcome Play(const rules::Move& move);
    /// Takes the last move back; false when no move was played.
    bool Undo();
    bool CanUndo() const { return !moves.empty(); }
    /// The coach's line for the decks in hand (found is false once the game is over).
    coach::CoachPlan Advice(coach::Coach& coach) const { return coach.Advise(state); }

    /// The game of this deal with these moves, each played in turn; none when a move is refused
    /// (a damaged record).
    static std::optional<PracticeGame> Replayed(Difficulty difficulty, uint64_t seed, int rotations,
                                                const std::vector<rules::Move>& moves);

private:
    rules::GameState Fresh() const;

    Difficulty difficulty = Difficulty::Normal;
    uint64_t seed = 0;
    int startRotations = kPracticeRotations;
    rules::GameState state;
    std::vector<rules::Move> moves;
};

}  // namespace veltrane::practice
