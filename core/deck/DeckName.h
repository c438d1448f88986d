#pragma once
#include <cstdint>

namespace veltrane {

/// Label of a deck; the logic identifies decks by their position in the controller's list.
enum class DeckName : int32_t { None = 0, Deck0 = 1, Deck1 = 2, Deck2 = 3 };

}  // namespace veltrane
