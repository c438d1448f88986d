/*
 * Decides whether a decoded saved game makes sense for a board of the given size, and words the
 * first problem found. Scores are checked first, then the board, then each deck, so the returned
 * text names one fault even if there are several. An empty board or deck list passes, as does a
 * deck whose piece type is -1 or unknown.
 */
#include "core/save/GameDamage.h"

#include <algorithm>
#include <array>

namespace veltrane {

int32_t PieceCellCount(int32_t pieceType) {
    static constexpr std::array<int32_t, 10> cells = {1, 2, 2, 3, 3, 3, 3, 3, 3, 4};
    if (pieceType < 0 || pieceType >= static_cast<int32_t>(cells.size())) {
        return 0;
    }
    return cells[static_cast<size_t>(pieceType)];
}

std::optional<std::string> FindGameDamage(const Game& game, int32_t boardSize) {
    // Scores only grow from 0 (and saturate); a negative one was never written by the game.
    if (game.bestScore < 0 || game.totalScore < 0) {
        return "negative score " + std::to_string(std::min(game.bestScore, game.totalScore));
    }
    // Multiplied in 64 bits, so that a large board size cannot overflow.
    const int64_t cells = static_cast<int64_t>(boardSize) * boardSize;
    // A board of 5 needs 25 values, so 24 are damage; a longer list passes, though its extra
    // entries must still be in range.
    if (!game.onBoardValues.empty() && static_cast<int64_t>(game.onBoardValues.size()) < cells) {
        return "board holds " + std::to_string(game.onBoardValues.size()) + " values, a board of " +
               std::to_string(boardSize) + " needs " + std::to_string(cells);
    }
    for (size_t i = 0; i < game.onBoardValues.size(); ++i) {
        const int32_t v = game.onBoardValues[i];
        if (v != 0 && (v < 1 || v > kMaxCellValue)) {
            return "board entry " + std::to_string(i) + " holds " + std::to_string(v) + ", a cell holds 0 to " +
                   std::to_string(kMaxCellValue);
        }
    }
    const std::vector<int32_t>* decks[] = {&game.deck0, &game.deck1, &game.deck2};
    const int32_t types[] = {game.deck0type, game.deck1type, game.deck2type};
    for (int i = 0; i < 3; ++i) {
        const auto& values = *decks[i];
        const std::string deck = "deck " + std::to_string(i);
        // Values and list length are checked before the type is looked at, so a deck of type -1 or
        // an unknown type must also hold at most four values of 1 to 8.
        for (const int32_t v : values) {
            if (v < 1 || v > kMaxCellValue) {
                return deck + " holds " + std::to_string(v) + ", a cell holds 1 to " + std::to_string(kMaxCellValue);
            }
        }
        if (values.size() > 4) {
            return deck + " holds " + std::to_string(values.size()) + " values, a piece has at most 4 cells";
        }
        if (values.empty() || types[i] == -1) {
            continue;
        }
        const int32_t need = PieceCellCount(types[i]);
        if (need == 0) {
            continue;  // a shape this game does not know: that deck stays empty, the rest is restored
        }
        // Three values for type 9, which has 4 cells, are damage; three for type 0, which has 1,
        // are accepted.
        if (static_cast<int32_t>(values.size()) < need) {
            return deck + " holds " + std::to_string(values.size()) + " values, piece type " +
                   std::to_string(types[i]) + " has " + std::to_string(need) + " cells";
        }
    }
    return std::nullopt;
}

}  // namespace veltrane
