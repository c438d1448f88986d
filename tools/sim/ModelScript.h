#pragma once
// A simulator script played by the rules model alone: its set-up as a model game, and the line
// printed after each move, in the same shape as the game screen's (no time passes).
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/rules/GameState.h"
#include "tools/sim/SimScript.h"

namespace veltrane::sim {

/// A new game of the script's difficulty dealt from `seed`, then the script's set-up; decks
/// left all empty are dealt from the stream, as the game screen deals them.
rules::GameState ModelFromScript(const SimScript& script, uint64_t seed);
/// The state after a move: board, decks, score, best, state, achievements, rotations left,
/// and why a refused move was refused.
nlohmann::ordered_json ModelStateLine(const rules::GameState& game, int moveIndex, const rules::MoveOutcome& outcome,
                                      int32_t best);

}  // namespace veltrane::sim
