/*
 * Copies the board and up to three decks into a Game record and builds them again from one.
 * Capture and Restore share the same row order, in which cell (x, y) has index y * size + x, so
 * both need the same size. Restore fills the decks first and then the board, through PlacePiece,
 * adding pieces without removing any already there.
 */
#include "core/flow/BoardRecord.h"

#include <string>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/deck/Deck.h"
#include "core/save/GameDamage.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

Game BoardRecord::Capture(const Base* board, int size, const std::vector<rt::Ref<Deck>>& decks) {
    Game game;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            GamePiece* p = board ? board->GetGamePiece(x, y) : nullptr;
            // Empty cells are written as 0 too, since a value's place in the list is its only link
            // to its cell.
            game.onBoardValues.push_back(p ? p->value : 0);
        }
    }
    std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    int32_t* types[3] = {&game.deck0type, &game.deck1type, &game.deck2type};
    for (size_t n = 0; n < 3 && n < decks.size(); ++n) {
        Deck* d = decks[n].Get();
        // An empty deck leaves its type and list as a new Game has them, and Restore skips a deck
        // whose list is empty.
        if (!d || !d->HasCells()) continue;
        *types[n] = d->pieceType;
        for (GamePiece* cell : d->Cells()) lists[n]->push_back(cell->value);
    }
    return game;
}

void BoardRecord::Restore(const Game& game, Base* board, int size, const std::vector<rt::Ref<Deck>>& decks,
                          const rt::TemplatePtr& pieceTemplate) {
    const std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    const int32_t types[3] = {game.deck0type, game.deck1type, game.deck2type};
    for (size_t n = 0; n < 3 && n < decks.size(); ++n) {
        Deck* d = decks[n].Get();
        if (!d || lists[n]->empty()) continue;
        // Type -1 is exempt from this check and goes on to CreateItems with its values.
        if (types[n] != -1 && PieceCellCount(types[n]) == 0) {
            // A shape this game does not know (a newer version wrote it): the deck stays empty
            // and is refilled with the others; the board and the score are kept.
            rt::Log::Error("LoadGameFromFile: deck " + std::to_string(n) + " has unknown piece type " +
                           std::to_string(types[n]) + "; that deck starts empty");
            continue;
        }
        d->CreateItems(types[n], std::vector<int>(lists[n]->begin(), lists[n]->end()));
    }

    // A record without board values still restores its decks.
    if (game.onBoardValues.empty()) return;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // With size 5, cell (2, 1) reads index 1 * 5 + 2 = 7. A list shorter than the board
            // leaves the remaining cells as they are, and values of 0 or less place nothing.
            const auto at = static_cast<size_t>(y * size + x);
            if (at < game.onBoardValues.size() && game.onBoardValues[at] > 0)
                PlacePiece(board, x, y, game.onBoardValues[at], pieceTemplate);
        }
    }
}

GamePiece* BoardRecord::PlacePiece(Base* board, int x, int y, int value, const rt::TemplatePtr& pieceTemplate) {
    rt::GameObject* cell = board ? board->Cell(x, y) : nullptr;
    if (!cell) return nullptr;
    // The piece is made as a child of its cell, which is what ties it to that place on the board.
    rt::GameObject* obj = board->GetWorld().Instantiate(pieceTemplate, cell);
    GamePiece* piece = obj ? obj->GetComponent<GamePiece>() : nullptr;
    if (!piece) return nullptr;
    piece->SetValue(value);
    // Switched on here, whatever state the template leaves it in; a piece without a collider is
    // still returned.
    if (rt::BoxCollider2D* box = piece->box2D.Get()) box->SetEnabled(true);
    return piece;
}

}  // namespace veltrane
