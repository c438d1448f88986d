#pragma once
// The rules' state of a game as the saved-game record, and back, and the scene that shows it:
// what the game saves after every move and restores at the start; and, for a position arranged
// on the screen by hand (a tool, a test), the numbers the screen shows.
#include <cstdint>
#include <vector>

#include "core/deck/DeckStream.h"
#include "core/rules/GameState.h"
#include "core/save/Game.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class Base;
class Deck;
class GamePiece;

class BoardRecord {
public:
    /// The board's numbers in row order (0 for an empty cell) and each deck's type and numbers.
    static Game Capture(const rules::GameState& state);
    /// The same read off the screen; a missing board reads as `size` × `size` empty cells.
    static Game Capture(const Base* board, int size, const std::vector<rt::Ref<Deck>>& decks);
    /// Puts a saved game's board, decks and score into `state` (its difficulty and deal already
    /// set). A deck of a shape this game does not know stays empty, with a log line; a deck
    /// whose shape was left open gets one of as many cells as it has numbers, picked by `pick`.
    static void ToModel(const Game& game, rules::GameState& state, DeckDraw& pick);
    /// Shows the state's resting pieces on the (cleared) board and its pieces in the decks.
    static void Show(const rules::GameState& state, Base* board, const std::vector<rt::Ref<Deck>>& decks,
                     const rt::TemplatePtr& pieceTemplate);
    /// A resting piece of `value` in board cell (x, y), as a restored game has it; null off the board.
    static GamePiece* PlacePiece(Base* board, int x, int y, int value, const rt::TemplatePtr& pieceTemplate);
    /// The numbers the screen's board and decks show.
    static rules::Board ShownBoard(const Base* board, int side);
    static rules::Decks ShownDecks(const std::vector<rt::Ref<Deck>>& decks);
};

}  // namespace veltrane
