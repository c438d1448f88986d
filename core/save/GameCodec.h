#pragma once

// Bytes of the saved-game file: one Game record as an MS-NRBF object stream, laid out the
// way the .NET Framework binary formatter writes that class, so files stay exchangeable
// with the phone version of the game.

#include "core/save/Game.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane {

/// Name of the code library the Game class is recorded in.
inline constexpr std::string_view kGameLibraryName = "Veltrane, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

/// Saved games are small; anything larger is not one of ours.
inline constexpr size_t kMaxSavedGameBytes = 1u << 20;

struct GameDecodeResult {
    std::optional<Game> game;
    std::string error;  // empty on success

    explicit operator bool() const { return game.has_value(); }
};

/// The file content for a game. Lists get the capacities a growing .NET list would have
/// (0 when never filled, else 4 doubled as needed).
std::vector<uint8_t> EncodeGame(const Game& game);

/// Reads exactly one Game graph. Accepts any valid record order, id numbering, null
/// encoding and list capacity a .NET writer may produce; rejects every other class, member
/// type or record. Never throws.
GameDecodeResult DecodeGame(std::span<const uint8_t> bytes);

/// DecodeGame followed by FindGameDamage: what the game restores from a file of a
/// difficulty whose board is boardSize cells a side. Any error means "start a new game".
GameDecodeResult DecodeSavedGame(std::span<const uint8_t> bytes, int32_t boardSize);

}  // namespace veltrane
