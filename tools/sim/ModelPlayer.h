#pragma once
// The simulator's built-in players on the rules model alone (no world, no scene): the moves
// possible now and the greedy choice among them, the same choice SimGame makes on the screen.
#include <vector>

#include "core/coach/Coach.h"
#include "core/rules/GameState.h"
#include "runtime/Random.h"

namespace veltrane::sim {

/// The placements possible now (unturned unless turning is allowed), deck by deck, turn by
/// turn, row by row.
void ModelMoves(const rules::GameState& game, bool withTurns, std::vector<rules::Move>& out);
/// How many resting cells the placement would touch with an equal value.
int ModelTouches(const rules::GameState& game, const rules::Move& move);
/// The index of a move touching the most equal cells, ties broken by `pick`; -1 when there is
/// no move.
int ChooseGreedy(const rules::GameState& game, const std::vector<rules::Move>& choices, rt::Random& pick);

/// The index of the coach's move among the choices (which must hold every placement, turned
/// ones too when the allowance permits them); -1 when there is no move.
int ChooseCoached(coach::Coach& coach, const rules::GameState& game, const std::vector<rules::Move>& choices);

}  // namespace veltrane::sim
