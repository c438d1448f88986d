#include "core/practice/PracticeGame.h"

#include <optional>

namespace veltrane::practice {

PracticeGame::PracticeGame(Difficulty d, uint64_t dealSeed, int rotations)
    : difficulty(d), seed(dealSeed), startRotations(rotations < 0 ? 0 : rotations) {
    state = Fresh();
}

rules::GameState PracticeGame::Fresh() const {
    rules::GameState s = rules::GameState::NewGame(difficulty, seed);
    s.rotationsLeft = startRotations;
    return s;
}

rules::MoveOutcome PracticeGame::Play(const rules::Move& move) {
    rules::MoveOutcome out = state.Apply(move);
    if (out.Played()) moves.push_back(move);
    return out;
}

bool PracticeGame::Undo() {
    if (moves.empty()) return false;
    moves.pop_back();
    // The rules model plays a million moves a second: replaying the game is exact and cheaper
    // than keeping every state.
    state = Fresh();
    rules::MoveOutcome out;
    for (const rules::Move& m : moves) state.Apply(m, out);
    return true;
}

std::optional<PracticeGame> PracticeGame::Replayed(Difficulty d, uint64_t dealSeed, int rotations,
                                                   const std::vector<rules::Move>& played) {
    PracticeGame game(d, dealSeed, rotations);
    rules::MoveOutcome out;
    for (const rules::Move& m : played) {
        game.state.Apply(m, out);
        if (!out.Played()) return std::nullopt;
        game.moves.push_back(m);
    }
    return game;
}

}  // namespace veltrane::practice
