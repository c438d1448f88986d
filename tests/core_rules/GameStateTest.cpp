// The rules model's moves: the deal and the refill, game over, rotations and refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/GameState.h"
#include "core/rules/PieceShapes.h"

namespace veltrane::rules {
namespace {

DeckPiece Piece(int type, std::vector<int> values) {
    DeckPiece p;
    p.type = static_cast<int8_t>(type);
    p.count = static_cast<int8_t>(values.size());
    for (size_t i = 0; i < values.size(); ++i) p.values[i] = static_cast<int8_t>(values[i]);
    return p;
}

// A Hard (6 × 6) game with the decks given and nothing on the board.
GameState Hand(DeckPiece a, DeckPiece b = {}, DeckPiece c = {}) {
    GameState s = GameState::NewGame(Difficulty::Hard, 7);
    s.decks = {a, b, c};
    return s;
}

TEST(GameStateTest, ANewGameDealsFromItsSeedAndEveryPieceIsWellFormed) {
    const GameState a = GameState::NewGame(Difficulty::Normal, 42);
    EXPECT_EQ(a.board.side, 7);
    EXPECT_EQ(a.stream.Fills(), 1u);
    EXPECT_EQ(a, GameState::NewGame(Difficulty::Normal, 42)) << "the same seed deals the same game";
    EXPECT_NE(a.decks, GameState::NewGame(Difficulty::Normal, 43).decks);
    // Over many refills: every type comes up, the numbers are 1..8 and never repeat in a piece.
    DeckStream stream(99, 0);
    std::vector<int> types(kPieceTypes);
    for (int fill = 0; fill < 300; ++fill) {
        DeckDraw draw = stream.NextFill();
        for (const DeckPiece& p : DealDecks(draw)) {
            ASSERT_GE(p.type, 0);
            ASSERT_LT(p.type, kPieceTypes);
            ++types[static_cast<size_t>(p.type)];
            ASSERT_EQ(p.count, PieceCellCount(p.type));
            for (int i = 0; i < p.count; ++i) {
                EXPECT_GE(p.values[static_cast<size_t>(i)], 1);
                EXPECT_LE(p.values[static_cast<size_t>(i)], 8);
                for (int j = 0; j < i; ++j)
                    EXPECT_NE(p.values[static_cast<size_t>(i)], p.values[static_cast<size_t>(j)]);
            }
        }
    }
    for (int t = 0; t < kPieceTypes; ++t) EXPECT_GT(types[static_cast<size_t>(t)], 30) << "type " << t;
}

TEST(GameStateTest, ASeedDealsWhatItAlwaysDealt) {
    // Saved games and replays hold only the seed and the count of refills: these pieces are what
    // every build has dealt from this seed, and must stay so.
    DeckStream stream(0x5EED1234ABCDull, 0);
    const Decks expected[] = {
        {Piece(4, {5, 3, 7}), Piece(2, {6, 3}), Piece(9, {3, 1, 6, 4})},
        {Piece(4, {1, 2, 4}), Piece(1, {4, 8}), Piece(0, {1})},
    };
    for (const Decks& fill : expected) {
        DeckDraw draw = stream.NextFill();
        EXPECT_EQ(DealDecks(draw), fill);
    }
}

TEST(GameStateTest, TheDecksRefillTogetherOnceAllThreeAreEmpty) {
    GameState s = Hand(Piece(0, {1}), Piece(0, {2}), Piece(0, {3}));
    const uint32_t fills = s.stream.Fills();
    MoveOutcome out = s.Apply({0, {0, 0}, 0});
    ASSERT_TRUE(out.Played());
    EXPECT_FALSE(out.refilled);
    out = s.Apply({2, {5, 5}, 0});
    EXPECT_FALSE(out.refilled) << "one deck still holds a piece";
    out = s.Apply({1, {3, 0}, 0});
    ASSERT_TRUE(out.refilled);
    EXPECT_EQ(out.dealt, s.decks);
    EXPECT_EQ(s.stream.Fills(), fills + 1);
    DeckDraw draw = DeckStream(s.stream.Seed(), fills).NextFill();
    EXPECT_EQ(s.decks, DealDecks(draw)) << "the refill is the stream's next one";
    for (const DeckPiece& d : s.decks) EXPECT_FALSE(d.Empty());
}

TEST(GameStateTest, TheGameEndsWhenNoPieceFitsAnywhereUnturned) {
    // A 6 × 6 board of 1s but for two free cells one above the other and one free corner.
    GameState s = Hand(Piece(0, {8}), Piece(1, {7, 8}), Piece(0, {6}));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) s.board.Set({x, y}, 1);
    for (Cell free : {Cell{5, 0}, Cell{5, 1}, Cell{0, 5}, Cell{3, 3}}) s.board.Set(free, 0);
    s.rotationsLeft = 5;
    MoveOutcome out = s.Apply({0, {0, 5}, 0});
    ASSERT_TRUE(out.Played());
    EXPECT_FALSE(out.gameOver) << "the single 6 still fits";
    out = s.Apply({2, {3, 3}, 0});
    ASSERT_TRUE(out.Played());
    EXPECT_FALSE(out.refilled);
    EXPECT_TRUE(out.gameOver) << "the pair fits only turned, and a turn does not count";
    EXPECT_TRUE(s.over);
    const GameState ended = s;
    EXPECT_EQ(s.Apply({1, {5, 0}, 1}).refused, Refusal::GameOver);
    EXPECT_EQ(s, ended);
}

TEST(GameStateTest, TurnsCostARotationUnlessTheyAreFreeOrThePieceIsOneCell) {
    struct Row {
        std::string name;
        DeckPiece piece;
        int turns;
        int rotationsLeft;
        bool turnsFree;
        Refusal refused;
        int rotationsAfter;
        std::vector<Cell> placed;
    };
    const Row rows[] = {
        {"UnturnedIsFree", Piece(1, {1, 2}), 0, 0, false, Refusal::None, 0, {{2, 2}, {3, 2}}},
        {"TurnedNeedsARotation", Piece(1, {1, 2}), 1, 0, false, Refusal::NoRotationLeft, 0, {}},
        {"TurnedSpendsOne", Piece(1, {1, 2}), 1, 2, false, Refusal::None, 1, {{2, 2}, {2, 3}}},
        {"HalfTurn", Piece(7, {1, 2, 3}), 2, 1, false, Refusal::None, 0, {{2, 2}, {3, 2}, {4, 2}}},
        {"PlaybackTurnsForFree",
         Piece(9, {1, 2, 3, 4}),
         3,
         0,
         true,
         Refusal::None,
         0,
         {{2, 2}, {1, 2}, {1, 3}, {2, 3}}},
        {"ASingleCellNeverTurns", Piece(0, {5}), 3, 0, false, Refusal::None, 0, {{2, 2}}},
    };
    for (const Row& r : rows) {
        GameState s = Hand(r.piece, Piece(0, {1}));
        s.rotationsLeft = r.rotationsLeft;
        s.turnsFree = r.turnsFree;
        const MoveOutcome out = s.Apply({0, {2, 2}, r.turns});
        EXPECT_EQ(out.refused, r.refused) << r.name;
        EXPECT_EQ(s.rotationsLeft, r.rotationsAfter) << r.name;
        EXPECT_EQ(out.placed, r.placed) << r.name;
        EXPECT_EQ(out.rotationSpent, r.rotationsAfter < r.rotationsLeft) << r.name;
        if (r.piece.count == 1) {
            EXPECT_EQ(out.turns, 0) << r.name;
        }
    }
}

TEST(GameStateTest, AnInvalidMoveIsRefusedWithItsReasonAndChangesNothing) {
    GameState s = Hand(Piece(3, {1, 2, 3}), {}, Piece(1, {4, 5}));
    s.board.Set({1, 1}, 6);
    struct Row {
        Move move;
        Refusal refused;
    };
    const Row rows[] = {
        {{3, {0, 0}, 0}, Refusal::NoSuchDeck},     {{-1, {0, 0}, 0}, Refusal::NoSuchDeck},
        {{1, {0, 0}, 0}, Refusal::EmptyDeck},      {{0, {0, 0}, 4}, Refusal::NoSuchTurn},
        {{0, {5, 0}, 0}, Refusal::OffBoard},       {{0, {-1, 0}, 0}, Refusal::OffBoard},
        {{2, {0, 1}, 0}, Refusal::CellTaken},      {{0, {1, 0}, 0}, Refusal::CellTaken},
        {{0, {3, 3}, 1}, Refusal::NoRotationLeft},
    };
    const GameState before = s;
    for (const Row& r : rows) {
        const MoveOutcome out = s.Apply(r.move);
        EXPECT_EQ(out.refused, r.refused)
            << "slot " << r.move.slot << " at " << r.move.anchor.x << "," << r.move.anchor.y;
        EXPECT_STRNE(RefusalText(out.refused), "");
        EXPECT_TRUE(out.placed.empty());
        EXPECT_EQ(s, before);
    }
    EXPECT_TRUE(s.Apply({0, {3, 3}, 0}).Played());
}

TEST(GameStateTest, AnAchievementIsEarnedOnceAndScoresAddUp) {
    // 7 beside 7 beside 8: the 9 earns the run of 3.
    GameState s = Hand(Piece(0, {7}), Piece(0, {7}), Piece(0, {5}));
    s.board.Set({1, 0}, 7);
    s.board.Set({2, 0}, 8);
    s.board.Set({1, 4}, 7);
    s.board.Set({2, 4}, 8);
    s.score = 10;
    MoveOutcome out = s.Apply({0, {0, 0}, 0});
    EXPECT_EQ(out.achievements, std::vector<int>{3});
    EXPECT_EQ(s.score, 91);
    EXPECT_EQ(s.bestRun, 3);
    EXPECT_EQ(s.nines, 1);
    EXPECT_EQ(s.longestCascade, 2);
    EXPECT_TRUE(s.HasAchievement(3));
    out = s.Apply({1, {0, 4}, 0});
    EXPECT_TRUE(out.achievements.empty()) << "the run of 3 is held already";
    EXPECT_EQ(s.score, 172);
    EXPECT_EQ(s.achievementsEarned, 1);

    GameState held = Hand(Piece(0, {7}));
    held.achievements = 1u << 3;  // earned in an earlier game of this difficulty
    held.board.Set({1, 0}, 7);
    held.board.Set({2, 0}, 8);
    EXPECT_TRUE(held.Apply({0, {0, 0}, 0}).achievements.empty());
}

TEST(GameStateTest, ACopyIsAPreviewThatLeavesTheGameAlone) {
    GameState s = Hand(Piece(0, {3}), Piece(0, {4}));
    s.board.Set({1, 0}, 3);
    const GameState before = s;
    GameState preview = s;
    EXPECT_EQ(preview.Apply({0, {0, 0}, 0}).cascade.points, 36);
    EXPECT_EQ(s, before);
    EXPECT_NE(preview, before);
}

}  // namespace
}  // namespace veltrane::rules
