#pragma once

// Class layouts of the saved-game stream, shared by the encoder and the decoder.

#include "formats/nrbf/Types.h"

#include <array>
#include <string_view>

namespace veltrane::savelayout {

inline constexpr std::string_view kGameClassName = "Game";
inline constexpr std::array<std::string_view, 10> kGameMembers = {
    "bestScore", "totalScore", "onBoardValues", "matchScore", "deck0",
    "deck1",     "deck2",      "deck0type",     "deck1type",  "deck2type",
};
inline constexpr std::array<std::string_view, 3> kListMembers = {"_items", "_size", "_version"};

/// The writer's id of the library record naming the game's code library.
inline constexpr int32_t kGameLibraryId = 2;

/// Game, in library kGameLibraryId.
const nrbf::ClassMetadata& GameMetadata();
/// List<int> and List<List<int>>.
const nrbf::ClassMetadata& ListOfIntMetadata();
const nrbf::ClassMetadata& ListOfListOfIntMetadata();

}  // namespace veltrane::savelayout
