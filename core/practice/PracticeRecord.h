#pragma once
// The saved game of practice, one per board ("/practiceEasy.json" …), apart from the
// difficulties' saved games: the deal and the moves played, from which the game, and every undo
// before it, are played again. Read within a size cap and checked move by move; a damaged record
// is set aside with a log line and practice starts afresh, nothing else touched.
#include <optional>
#include <string>

#include "core/practice/PracticeGame.h"
#include "runtime/DataFolder.h"

namespace veltrane::practice {

/// "/practiceNormal.json".
std::string PracticeFileOf(Difficulty difficulty);

/// The record as stored.
std::string ToJson(const PracticeGame& game);
/// The game of a record; none with `error` saying why when it is not one this game wrote or its
/// moves are not the rules'.
std::optional<PracticeGame> FromJson(std::string_view text, Difficulty difficulty, std::string& error);

/// Writes the game (atomically, behind the game when the folder writes behind).
bool Save(const rt::DataFolder& data, const PracticeGame& game);
/// The practice game of the board in progress, or none (no record, or a damaged one set aside).
std::optional<PracticeGame> Load(rt::DataFolder& data, Difficulty difficulty);
/// Forgets the board's practice game (a new one starts).
void Forget(const rt::DataFolder& data, Difficulty difficulty);

}  // namespace veltrane::practice
