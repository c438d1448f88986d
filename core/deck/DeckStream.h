#pragma once
// The deck stream lives with the rules; the decks' side of the game keeps this name for it.
#include "core/rules/DeckStream.h"

namespace veltrane {
using rules::DeckDraw;
using rules::DeckStream;
}  // namespace veltrane
