#include "core/flow/BoardRecord.h"

#include <string>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/deck/Deck.h"
#include "core/rules/PieceShapes.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {
namespace {

// A deck saved with its numbers but no shape: one of the shapes with that many cells.
int PickShape(size_t cells, DeckDraw& pick) {
    std::vector<int> fitting;
    for (int t = 0; t < rules::kPieceTypes; ++t)
        if (static_cast<size_t>(rules::PieceCellCount(t)) == cells) fitting.push_back(t);
    if (fitting.empty()) return -1;
    return fitting[static_cast<size_t>(pick.Range(0, static_cast<int>(fitting.size())))];
}

}  // namespace

Game BoardRecord::Capture(const rules::GameState& state) {
    Game game;
    const int side = state.board.side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) game.onBoardValues.push_back(state.board.At({x, y}));
    std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    int32_t* types[3] = {&game.deck0type, &game.deck1type, &game.deck2type};
    for (size_t n = 0; n < 3; ++n) {
        const rules::DeckPiece& piece = state.decks[n];
        if (piece.Empty()) continue;
        *types[n] = piece.type;
        lists[n]->assign(piece.values.begin(), piece.values.begin() + piece.count);
    }
    game.totalScore = state.score;
    return game;
}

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

void BoardRecord::ToModel(const Game& game, rules::GameState& state, DeckDraw& pick) {
    const int side = state.board.side;
    state.board.value.fill(0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const auto at = static_cast<size_t>(y * side + x);
            if (at < game.onBoardValues.size() && game.onBoardValues[at] > 0)
                state.board.Set({x, y}, game.onBoardValues[at]);
        }
    const std::vector<int32_t>* lists[3] = {&game.deck0, &game.deck1, &game.deck2};
    const int32_t types[3] = {game.deck0type, game.deck1type, game.deck2type};
    for (size_t n = 0; n < 3; ++n) {
        rules::DeckPiece& piece = state.decks[n];
        piece = {};
        if (lists[n]->empty()) continue;
        int type = types[n];
        if (type == -1) type = PickShape(lists[n]->size(), pick);
        if (rules::PieceCellCount(type) == 0) {
            // A shape this game does not know (a newer version wrote it): the deck stays empty
            // and is refilled with the others; the board and the score are kept.
            rt::Log::Error("LoadGameFromFile: deck " + std::to_string(n) + " has unknown piece type " +
                           std::to_string(types[n]) + "; that deck starts empty");
            continue;
        }
        piece.type = static_cast<int8_t>(type);
        piece.count = static_cast<int8_t>(rules::PieceCellCount(type));
        for (size_t k = 0; k < static_cast<size_t>(piece.count) && k < lists[n]->size(); ++k)
            piece.values[k] = static_cast<int8_t>((*lists[n])[k]);
    }
    state.score = game.totalScore;
}

void BoardRecord::Show(const rules::GameState& state, Base* board, const std::vector<rt::Ref<Deck>>& decks,
                       const rt::TemplatePtr& pieceTemplate) {
    for (size_t n = 0; n < 3 && n < decks.size(); ++n) {
        Deck* d = decks[n].Get();
        const rules::DeckPiece& piece = state.decks[n];
        if (!d || piece.Empty()) continue;
        d->CreateItems(piece.type, std::vector<int>(piece.values.begin(), piece.values.begin() + piece.count));
    }
    for (int y = 0; y < state.board.side; ++y)
        for (int x = 0; x < state.board.side; ++x)
            if (const int v = state.board.At({x, y}); v > 0) PlacePiece(board, x, y, v, pieceTemplate);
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

rules::Board BoardRecord::ShownBoard(const Base* board, int side) {
    rules::Board b;
    b.side = side;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (const GamePiece* p = board ? board->GetGamePiece(x, y) : nullptr) b.Set({x, y}, p->value);
    return b;
}

rules::Decks BoardRecord::ShownDecks(const std::vector<rt::Ref<Deck>>& decks) {
    rules::Decks out{};
    for (size_t n = 0; n < 3 && n < decks.size(); ++n) {
        const Deck* d = decks[n].Get();
        if (!d || !d->HasCells()) continue;
        const std::vector<GamePiece*> cells = d->Cells();
        out[n].type = static_cast<int8_t>(d->pieceType);
        out[n].count = static_cast<int8_t>(std::min<size_t>(cells.size(), out[n].values.size()));
        for (size_t k = 0; k < static_cast<size_t>(out[n].count); ++k)
            out[n].values[k] = static_cast<int8_t>(cells[k]->value);
    }
    return out;
}

}  // namespace veltrane
