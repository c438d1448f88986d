#pragma once
// A scripted game for the simulator: the set-up and the moves, read from JSON and checked
// before anything is played.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/types/Difficulty.h"

namespace veltrane::sim {

struct SimCell {
    int posx, posy, value;
};

struct SimDeck {
    int type = -1;  // -1: an empty deck
    std::vector<int> values;
};

struct SimMove {
    int deck, x, y, rotation;
};

struct SimScript {
    Difficulty difficulty = Difficulty::Easy;
    std::optional<int> score;
    std::optional<std::vector<SimCell>> board;
    std::optional<std::vector<SimDeck>> decks;  // three entries when given
    std::optional<int> rotations;
    std::vector<SimMove> moves;
};

struct SimScriptResult {
    std::optional<SimScript> script;
    std::string error;
};

/// Scripts are small; a larger file is refused before it is parsed.
inline constexpr size_t kMaxScriptBytes = 4u << 20;
/// Moves may name cells off the board (they are played as invalid), but not far off.
inline constexpr int kMaxMoveOffset = 1000;

/// Reads and checks a script; any problem is reported in `error` (never throws).
SimScriptResult ParseSimScript(const std::string& text);

}  // namespace veltrane::sim
