#pragma once
// The rules of play as a value: the board's numbers, the three decks and the seeded deck stream
// they are dealt from, score, best run, the rotations allowance, the achievements earned and
// whether the game is over. Apply plays one move and says what it did; a refused move changes
// nothing. Copies are cheap (no heap), so a preview or a search is "apply on a copy".
#include <cstdint>

#include "core/rules/Board.h"
#include "core/rules/DeckStream.h"
#include "core/rules/Move.h"
#include "core/types/Difficulty.h"

namespace veltrane::rules {

/// The runs that earn an achievement, as a bit per run (3 to 9).
inline constexpr uint16_t kAchievementRuns = 0b11'1111'1000;

class GameState {
public:
    /// A new game of the difficulty on its board, the first three pieces dealt from the seed.
    static GameState NewGame(Difficulty difficulty, uint64_t seed);

    Difficulty difficulty = Difficulty::Easy;
    Board board;
    Decks decks{};
    DeckStream stream;
    int32_t score = 0;
    /// The longest run 9, 8, 7 … of any scored list of this game.
    int bestRun = 0;
    /// Rotations the player may still spend; a turned drop costs one.
    int rotationsLeft = 0;
    /// A replay being watched turns its pieces for free.
    bool turnsFree = false;
    /// The achievements held, a bit per run (bit 3 for a run of 3 …): those already earned
    /// before this game and those earned in it. A run earns its achievement once.
    uint16_t achievements = 0;
    bool over = false;
    // What this game has done, for its statistics.
    int longestCascade = 0;
    int nines = 0;
    int achievementsEarned = 0;

    /// Plays the move into `out` (cleared first, its buffers reused); on refusal nothing changes.
    void Apply(const Move& move, MoveOutcome& out);
    MoveOutcome Apply(const Move& move);
    /// Why the move would be refused (None when it can be played).
    Refusal Check(const Move& move) const;

    /// Deals the next three pieces of the stream into the decks.
    void Refill();
    /// No deck's piece fits anywhere on the board as it stands, unturned.
    bool NothingFits() const;
    /// The piece fits with its first cell on anchor.
    bool Fits(const DeckPiece& piece, int turns, Cell anchor) const;
    bool HasAchievement(int run) const { return run >= 0 && run < 16 && (achievements & (1u << run)); }

    friend bool operator==(const GameState&, const GameState&) = default;
};

/// One refill's three pieces from a generator: per deck a type, then distinct numbers 1–8.
Decks DealDecks(DeckDraw& draw);

}  // namespace veltrane::rules
