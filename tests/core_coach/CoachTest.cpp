// The coach: its advice is always a move the rules take, the cascade preview of that move is what
// the move then plays, its search plays every order of the hand, and it never reads the next deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "core/coach/Coach.h"
#include "core/flow/CascadeForecast.h"
#include "core/practice/CoachPreview.h"
#include "core/rules/PieceShapes.h"

namespace veltrane::coach {
namespace {

using rules::GameState;
using rules::Move;

BoardValues ValuesOf(const rules::Board& board) {
    BoardValues v;
    v.size = board.side;
    v.value = board.value;
    return v;
}

bool AnyMove(const GameState& game) {
    for (int slot = 0; slot < 3; ++slot)
        for (int turns = 0; turns < 4; ++turns)
            for (int y = 0; y < game.board.side; ++y)
                for (int x = 0; x < game.board.side; ++x)
                    if (game.Check({slot, {x, y}, turns}) == rules::Refusal::None) return true;
    return false;
}

TEST(CoachTest, TheAdviceIsAlwaysPlayableAndItsPreviewIsWhatItPlays) {
    // Coached games on every board, with and without rotations to spend, move by move.
    struct Case {
        Difficulty difficulty;
        int rotations;
        uint64_t seed;
    };
    const Case cases[] = {{Difficulty::Easy, 0, 1},   {Difficulty::Easy, 3, 2}, {Difficulty::Normal, 0, 3},
                          {Difficulty::Normal, 2, 4}, {Difficulty::Hard, 0, 5}, {Difficulty::Hard, 5, 6}};
    Coach coach;
    for (const Case& c : cases) {
        GameState game = GameState::NewGame(c.difficulty, c.seed);
        game.rotationsLeft = c.rotations;
        int turned = 0;
        for (int step = 0; step < 80 && !game.over; ++step) {
            SCOPED_TRACE(testing::Message() << DifficultyName(c.difficulty) << " seed " << c.seed << " move " << step);
            const CoachPlan plan = coach.Advise(game);
            ASSERT_EQ(plan.found, AnyMove(game));
            if (!plan.found) break;
            ASSERT_GE(plan.length, 1);
            ASSERT_EQ(game.Check(plan.First()), rules::Refusal::None);

            // The whole line plays as the coach valued it.
            GameState line = game;
            for (int k = 0; k < plan.length; ++k) {
                const rules::MoveOutcome played = line.Apply(plan.moves[static_cast<size_t>(k)]);
                ASSERT_TRUE(played.Played()) << "move " << k << " of the line: " << rules::RefusalText(played.refused);
                EXPECT_EQ(played.cascade.points, plan.points[static_cast<size_t>(k)]) << "move " << k << " of the line";
            }

            // What the "Coach" button hands the board's preview.
            const practice::HoverCells hover = practice::CoachHover(game, plan.First());
            const CascadeForecast preview = CascadeForecast::Of(ValuesOf(game.board), hover.cells, hover.values);
            const rules::MoveOutcome outcome = game.Apply(plan.First());
            EXPECT_EQ(preview.points, outcome.cascade.points);
            EXPECT_EQ(preview.passes, outcome.cascade.passes);
            EXPECT_EQ(preview.merges.size(), outcome.cascade.merges.size());
            EXPECT_EQ(preview.nines.size(), outcome.cascade.nines.size());
            // The refill deals decks, never numbers on the board: the board is the preview's.
            EXPECT_EQ(preview.after.value, game.board.value);
            turned += outcome.rotationSpent ? 1 : 0;
        }
        EXPECT_LE(turned, c.rotations) << "the coach spent rotations it did not have";
    }
}

// Crowded Hard boards dealt from the seed: numbers 1..`top` on about `tenths` cells in ten.
GameState Crowded(uint64_t seed, int tenths = 7, int top = 5) {
    GameState game = GameState::NewGame(Difficulty::Hard, seed);
    game.rotationsLeft = static_cast<int>(seed % 3);
    rules::DeckDraw draw(seed * 7919);
    for (int y = 0; y < game.board.side; ++y)
        for (int x = 0; x < game.board.side; ++x)
            if (draw.Range(0, 10) < tenths) game.board.Set({x, y}, draw.Range(1, top + 1));
    game.over = game.NothingFits();
    return game;
}

// The room a board leaves, counted cell by cell with the rules' own Fits.
int64_t RoomByHand(const GameState& game, const CoachWeights& w) {
    int64_t room = 0;
    for (int y = 0; y < game.board.side; ++y)
        for (int x = 0; x < game.board.side; ++x) room += game.board.At({x, y}) == 0 ? w.freeCell : 0;
    for (int type = 0; type < rules::kPieceTypes; ++type) {
        rules::DeckPiece piece;
        piece.type = static_cast<int8_t>(type);
        int places = 0;
        for (int y = 0; y < game.board.side; ++y)
            for (int x = 0; x < game.board.side; ++x) places += game.Fits(piece, 0, {x, y}) ? 1 : 0;
        if (places > 0) room += w.kindFits + int64_t{w.place} * std::min(places, w.placeCap);
    }
    return room;
}

// The best value of every line of the hand, played with Apply.
int64_t BestLine(const GameState& game, const CoachWeights& w, int32_t points, int rotations) {
    int64_t best = std::numeric_limits<int64_t>::min();
    for (int slot = 0; slot < 3; ++slot)
        for (int turns = 0; turns < 4; ++turns)
            for (int y = 0; y < game.board.side; ++y)
                for (int x = 0; x < game.board.side; ++x) {
                    GameState next = game;
                    const rules::MoveOutcome out = next.Apply({slot, {x, y}, turns});
                    if (!out.Played() || (turns > 0 && out.turns == 0)) continue;  // a single cell, counted once
                    const int32_t total = points + out.cascade.points;
                    const int spent = rotations + (out.rotationSpent ? 1 : 0);
                    int64_t value;
                    if (out.refilled)
                        value = int64_t{w.points} * total - int64_t{w.rotation} * spent + RoomByHand(next, w);
                    else if (next.over)
                        value = int64_t{w.points} * total - w.gameOver;
                    else
                        value = BestLine(next, w, total, spent);
                    best = std::max(best, value);
                }
    return best;
}

TEST(CoachTest, ValuedByPointsAloneItFindsTheLineThatScoresMost) {
    // Crowded Hard boards where the order of the hand, and the turns, decide what scores.
    CoachWeights pointsOnly;
    pointsOnly.kindFits = pointsOnly.place = pointsOnly.freeCell = pointsOnly.rotation = 0;
    pointsOnly.gameOver = 0;
    Coach coach(pointsOnly);
    int scoring = 0;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        const GameState game = Crowded(seed);
        if (game.over) continue;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        // Valued by points alone, every line is worth 4 × what it scores.
        const int64_t most = BestLine(game, pointsOnly, 0, 0);
        const CoachPlan plan = coach.Advise(game);
        ASSERT_TRUE(plan.found);
        int64_t total = 0;
        for (int k = 0; k < plan.length; ++k) total += plan.points[static_cast<size_t>(k)];
        EXPECT_EQ(4 * total, most);
        scoring += most > 0 ? 1 : 0;
    }
    EXPECT_GE(scoring, 6) << "the boards should give the search something to find";
}

TEST(CoachTest, ItsLineIsWorthTheMostOfAllLinesOfTheHand) {
    // The cuts and the one order of quiet drops lose nothing: the coach's value is the best of
    // every line played out by hand, valued as the game does and by room alone (where the drops
    // that set nothing off decide), on boards small enough to play every line.
    CoachWeights roomOnly;
    roomOnly.points = 0;
    int tried = 0;
    for (const CoachWeights& w : {CoachWeights{}, roomOnly}) {
        Coach coach(w);
        for (uint64_t seed = 21; seed <= 26; ++seed) {
            // A number no piece in hand shows: hardly a drop sets anything off, and the order of
            // the hand and the room decide.
            GameState game = Crowded(seed, 5, 8);
            uint16_t inHand = 0;
            for (const rules::DeckPiece& d : game.decks)
                for (int k = 0; k < d.count; ++k)
                    inHand = static_cast<uint16_t>(inHand | (1u << d.values[static_cast<size_t>(k)]));
            int absent = 1;
            while (absent < 9 && (inHand & (1u << absent))) ++absent;
            if (absent == 9) continue;
            for (int8_t& v : game.board.value)
                if (v != 0) v = static_cast<int8_t>(absent);
            if (game.over) continue;
            SCOPED_TRACE(testing::Message() << "seed " << seed << (w.points ? "" : ", room alone"));
            const CoachPlan plan = coach.Advise(game);
            ASSERT_TRUE(plan.found);
            EXPECT_EQ(plan.value, BestLine(game, w, 0, 0));
            ++tried;
        }
    }
    EXPECT_GE(tried, 10);
}

TEST(CoachTest, NeverReadsTheNextDeal) {
    // Two games alike in all but the seed of the deals to come get the same advice.
    GameState a = GameState::NewGame(Difficulty::Normal, 11);
    GameState b = a;
    b.stream = rules::DeckStream(12345, a.stream.Fills());
    Coach coach;
    for (int step = 0; step < 3; ++step) {
        const CoachPlan pa = coach.Advise(a);
        const CoachPlan pb = coach.Advise(b);
        ASSERT_TRUE(pa.found && pb.found);
        EXPECT_EQ(pa.First(), pb.First()) << "move " << step;
        EXPECT_EQ(pa.value, pb.value);
        a.Apply(pa.First());
        b.Apply(pb.First());
    }
}

TEST(CoachTest, AdvisesNothingWhenNothingCanBePlayed) {
    GameState full = GameState::NewGame(Difficulty::Hard, 3);
    for (int y = 0; y < full.board.side; ++y)
        for (int x = 0; x < full.board.side; ++x) full.board.Set({x, y}, 1 + (x + 2 * y) % 8);
    Coach coach;
    EXPECT_FALSE(coach.Advise(full).found) << "a full board";
    GameState over = GameState::NewGame(Difficulty::Hard, 3);
    over.over = true;
    EXPECT_FALSE(coach.Advise(over).found) << "a game that has ended";
}

}  // namespace
}  // namespace veltrane::coach
