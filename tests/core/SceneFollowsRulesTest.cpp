// Whole games played on the real game screen: after every move the board and the decks the
// screen shows are the rules' own, through cascades, 9s, refills, turned pieces and game over.
#include <algorithm>

#include "core/flow/BoardRecord.h"
#include "core/flow/IScoreDisplay.h"
#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

class SceneFollowsRulesTest : public GameFixture {
protected:
    /// Turns deck i by tapping it, as the player does, then drops it on the anchor.
    void Play(const rules::Move& m) {
        for (int t = 0; t < m.turns; ++t) drag(m.slot).Rotate();
        Drop(m.slot, m.anchor.x, m.anchor.y);
    }
};

TEST_F(SceneFollowsRulesTest, TheScreenShowsTheRulesBoardAfterEveryMove) {
    struct Case {
        const char* what;
        Difficulty difficulty;
        uint64_t seed;
        bool turns;
        int moves;  // at most; the game may end first
    } cases[] = {
        {"a small board played to its end", Difficulty::Easy, 11, false, 200},
        {"turned pieces on the middle board", Difficulty::Normal, 5, true, 40},
        {"the large board", Difficulty::Hard, 3, false, 30},
    };
    int cascades = 0, nines = 0, refills = 0, turned = 0, ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnsureManagers();
        GameHolder::Instance(tw)->nextDeckSeed = c.seed;
        DealManager::Instance(tw)->RotationCountChanged(100 - DealManager::Instance(tw)->rotationLeft);
        Open(c.difficulty);
        tw.Advance(0.5);
        ASSERT_EQ(gc().State().decks, BoardRecord::ShownDecks(gc().deck)) << "the first deal is shown";
        for (int n = 0; n < c.moves && gc().GetDropState() == DropState::CanDrag; ++n) {
            SCOPED_TRACE("move " + std::to_string(n + 1));
            const std::optional<rules::Move> m = BestScoringMove(gc().State(), c.turns);
            ASSERT_TRUE(m.has_value()) << "the rules say the game goes on, so some move fits";
            rules::GameState expected = gc().State();
            const rules::MoveOutcome outcome = expected.Apply(*m);
            ASSERT_TRUE(outcome.Played());
            cascades += outcome.cascade.passes > 1;
            nines += static_cast<int>(outcome.cascade.nines.size());
            refills += outcome.refilled;
            turned += outcome.turns > 0;
            Play(*m);
            Settle();
            const rules::GameState& now = gc().State();
            EXPECT_EQ(now.board, expected.board);
            EXPECT_EQ(now.decks, expected.decks);
            EXPECT_EQ(now.score, expected.score);
            EXPECT_EQ(BoardRecord::ShownBoard(&board(), now.board.side), now.board) << "the board shown";
            EXPECT_EQ(BoardRecord::ShownDecks(gc().deck), now.decks) << "the decks shown";
            EXPECT_EQ(gc().GetDropState() == DropState::GameOver, now.over);
            if (::testing::Test::HasFailure()) return;  // one move out of step says it all
        }
        ended += gc().GetDropState() == DropState::GameOver;
        tw.Advance(3);  // the game-over panel, if any, before the next board
    }
    EXPECT_FALSE(tw.LogContains("arranged by hand")) << "nothing but the rules moved a piece";
    EXPECT_GT(cascades, 0);
    EXPECT_GT(nines, 0);
    EXPECT_GT(refills, 2);
    EXPECT_GT(turned, 0);
    EXPECT_GE(ended, 1);
}

TEST_F(SceneFollowsRulesTest, APositionArrangedByHandBecomesTheRulesOne) {
    Open();
    SetBoard({{4, 4, 3}, {2, 3, 3}});
    SetDecks({{0, {3}}, {1, {1, 2}}});
    Drop(0, 3, 3);
    Settle();
    EXPECT_TRUE(tw.LogContains("arranged by hand"));
    EXPECT_EQ(gc().TotalScore(), 72);
    EXPECT_EQ(gc().State().board.At({2, 3}), 4);
    EXPECT_EQ(BoardRecord::ShownBoard(&board(), board().size), gc().State().board);
}

}  // namespace
}  // namespace veltrane::testing
