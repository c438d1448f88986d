// The coach: its advice is always a move the rules take, the cascade preview of that move is what
// the move then plays, its search plays every order of the hand, and it never reads the next deal.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/coach/Coach.h"
#include "core/flow/CascadeForecast.h"
#include "core/practice/CoachPreview.h"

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

// The most points any order of the hand can make, by playing every line with the rules.
int32_t MostPoints(const GameState& game) {
    int32_t best = 0;
    for (int slot = 0; slot < 3; ++slot)
        for (int turns = 0; turns < 4; ++turns)
            for (int y = 0; y < game.board.side; ++y)
                for (int x = 0; x < game.board.side; ++x) {
                    GameState next = game;
                    const rules::MoveOutcome out = next.Apply({slot, {x, y}, turns});
                    if (!out.Played()) continue;
                    const bool handOut = out.refilled || next.over;
                    best = std::max(best, out.cascade.points + (handOut ? 0 : MostPoints(next)));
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
        GameState game = GameState::NewGame(Difficulty::Hard, seed);
        game.rotationsLeft = seed % 2 ? 1 : 0;
        // Numbers 1..5 on most of the board, dealt from the seed.
        rules::DeckDraw draw(seed * 7919);
        for (int y = 0; y < game.board.side; ++y)
            for (int x = 0; x < game.board.side; ++x)
                if (draw.Range(0, 10) < 7) game.board.Set({x, y}, draw.Range(1, 6));
        game.over = game.NothingFits();
        if (game.over) continue;
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const int32_t most = MostPoints(game);
        const CoachPlan plan = coach.Advise(game);
        ASSERT_TRUE(plan.found);
        int32_t total = 0;
        for (int k = 0; k < plan.length; ++k) total += plan.points[static_cast<size_t>(k)];
        EXPECT_EQ(total, most);
        scoring += most > 0 ? 1 : 0;
    }
    EXPECT_GE(scoring, 6) << "the boards should give the search something to find";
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
