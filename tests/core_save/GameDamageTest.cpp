/*
 * Checks which games count as damaged for a board of a given side length, and how many cells each
 * piece type has. One table drives the first test: a game goes straight to FindGameDamage, then
 * through EncodeGame and DecodeSavedGame with the same size, and both ways must agree. A damaged
 * game yields an error and no game. The cell counts have a test of their own, since the cases with
 * short decks rest on them.
 */
#include "core/save/GameCodec.h"
#include "core/save/GameDamage.h"

#include <gtest/gtest.h>

namespace veltrane {
namespace {

// All cells are 0, which is an empty cell, and the decks stay empty, so the number of cells is all
// that can be wrong.
Game BoardOf(int cells) {
    Game g;
    g.onBoardValues.assign(static_cast<size_t>(cells), 0);
    return g;
}

TEST(GameDamage, ChecksBoardAndDecksAgainstTheDifficulty) {
    Game shortDeck;
    shortDeck.deck2 = {1, 2, 3};
    shortDeck.deck2type = 9;  // four cells
    Game fullDeck = shortDeck;
    fullDeck.deck2.push_back(4);
    Game oneCell;
    oneCell.deck0 = {5};
    oneCell.deck0type = 0;
    Game twoCellsShort;
    twoCellsShort.deck1 = {5};
    twoCellsShort.deck1type = 2;
    Game unknownType;
    // Known types run from 0 to 9, so 10 is the first one past them.
    unknownType.deck1 = {5, 5};
    unknownType.deck1type = 10;
    Game randomShape;  // the deck picks a shape for type -1
    randomShape.deck0 = {5};
    Game emptyDeckWithType;
    emptyDeckWithType.deck0type = 3;
    // Values the game never writes: a 9 stays on no board, no cell holds INT_MAX, no score is negative.
    Game withValue = BoardOf(64);
    auto board = [&](int32_t v) {
        Game g = withValue;
        // Any index below 64 would do; the value alone decides the case.
        g.onBoardValues[10] = v;
        return g;
    };
    auto deckValue = [&](int32_t v) {
        Game g = oneCell;
        g.deck0 = {v};
        return g;
    };
    Game negativeScore;
    // Written as a subtraction because 2147483648 does not fit an int, so the lowest value cannot
    // be spelled as one negated int literal.
    negativeScore.totalScore = -2147483647 - 1;
    Game highScore;
    highScore.totalScore = 2147483647;
    highScore.bestScore = 2147483647;
    Game longDeck;
    // The largest piece has four cells. The type stays -1, so the length alone makes this deck
    // damaged.
    longDeck.deck0 = {1, 2, 3, 4, 5};

    // A board needs at least size * size values or none at all: 36 are too few for 8, which needs
    // 64, and 48 are one short of 49 for 7, while 64 on a board of 6 are more than needed and
    // accepted.
    struct Case {
        const char* name;
        Game game;
        int32_t size;
        bool damaged;
    } cases[] = {
        {"EmptyRecord", Game{}, 8, false},           {"FullEasyBoard", BoardOf(64), 8, false},
        {"FullHardBoard", BoardOf(36), 6, false},    {"HardBoardOnEasy", BoardOf(36), 8, true},
        {"EasyBoardOnHard", BoardOf(64), 6, false},  {"BoardOneShort", BoardOf(48), 7, true},
        {"DeckOneShort", shortDeck, 8, true},        {"DeckFull", fullDeck, 8, false},
        {"SingleCell", oneCell, 8, false},           {"PairShort", twoCellsShort, 8, true},
        {"UnknownPieceType", unknownType, 8, false},  // that deck stays empty, the rest is restored
        {"TypeMinusOne", randomShape, 8, false},     {"EmptyDeckWithType", emptyDeckWithType, 8, false},
        {"CellEight", board(8), 8, false},           {"CellNine", board(9), 8, true},
        {"CellNegative", board(-1), 8, true},        {"CellIntMax", board(2147483647), 8, true},
        {"DeckZero", deckValue(0), 8, true},         {"DeckNine", deckValue(9), 8, true},
        {"NegativeScore", negativeScore, 8, true},   {"HighestScores", highScore, 8, false},
        {"DeckLongerThanAPiece", longDeck, 8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FindGameDamage(c.game, c.size).has_value(), c.damaged);
        // The same game as bytes: the encoder writes damaged games without complaint, so the
        // refusal comes from reading.
        const GameDecodeResult r = DecodeSavedGame(EncodeGame(c.game), c.size);
        EXPECT_EQ(r.game.has_value(), !c.damaged) << r.error;
        if (c.damaged) {
            EXPECT_NE(r.error.find("damaged saved game"), std::string::npos) << r.error;
        }
    }
}

TEST(GameDamage, PieceCellCounts) {
    // Indexed by piece type: type 0 is the single cell and type 9 the only one with four.
    const int32_t expected[] = {1, 2, 2, 3, 3, 3, 3, 3, 3, 4};
    for (int32_t type = 0; type < 10; ++type) {
        EXPECT_EQ(PieceCellCount(type), expected[type]) << type;
    }
    // The neighbours of the valid range on both sides have no cells, rather than reading past a
    // table.
    EXPECT_EQ(PieceCellCount(-1), 0);
    EXPECT_EQ(PieceCellCount(10), 0);
}

}  // namespace
}  // namespace veltrane
