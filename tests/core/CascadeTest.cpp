// The drop cycle through the real controller: matches, merges, promotion chains, scores, timing.
#include <algorithm>

#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

using Matches = std::vector<std::vector<XY>>;

class CascadeTest : public GameFixture {
protected:
    void SetUp() override { Open(); }
};

TEST_F(CascadeTest, FeedbackTellsEachChainWhereItScoredAndHowLongTheCascadeRan) {
    RecordedFeedback* seen = &RecordFeedback();
    struct Case {
        const char* what;
        std::vector<Cell> board;
        int dropValue, x, y;
        std::vector<XY> scoredAt;  // the cells the chains scored in
        int steps;
    } cases[] = {
        {"two lists of one pass, each where it rests", {{4, 4, 3}, {2, 3, 3}}, 3, 3, 3, {XY(2, 3), XY(4, 4)}, 1},
        {"a 9 scores where it was made", {{1, 0, 7}, {2, 0, 8}}, 7, 0, 0, {XY(2, 0)}, 2},
        {"a climb of three steps", {{1, 0, 3}, {2, 0, 4}, {3, 0, 5}}, 3, 0, 0, {XY(3, 0)}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc().SetScore(0);
        seen->points.clear();
        seen->cascades.clear();
        SetBoard(c.board);
        std::vector<rt::Vec3> cellsAt;
        for (const XY& at : c.scoredAt) cellsAt.push_back(board().Cell(at.posx, at.posy)->WorldPosition());
        DropSingle(c.dropValue, c.x, c.y);
        Settle();
        int32_t sum = 0;
        for (const auto& p : seen->points) sum += p.points;
        EXPECT_EQ(sum, gc().TotalScore()) << "every point scored is shown once";
        ASSERT_EQ(seen->points.size(), c.scoredAt.size());
        for (size_t i = 0; i < cellsAt.size(); ++i) {
            EXPECT_NEAR(seen->points[i].where.x, cellsAt[i].x, 1) << i;
            EXPECT_NEAR(seen->points[i].where.y, cellsAt[i].y, 1) << i;
            EXPECT_EQ(seen->points[i].steps, c.steps) << i;
        }
        EXPECT_EQ(seen->cascades, std::vector<int>{c.steps}) << "once, when the move's cascade ends";
    }
    // A drop that merges nothing is no cascade.
    seen->cascades.clear();
    SetBoard({{5, 5, 2}});
    DropSingle(6, 0, 0);
    Settle();
    EXPECT_TRUE(seen->cascades.empty());
}

TEST_F(CascadeTest, ThreeDroppedBetweenTwoThreesScores72) {
    SetBoard({{4, 4, 3}, {2, 3, 3}});
    DropSingle(3, 3, 3);
    EXPECT_EQ(gc().MatchLocations(), (Matches{{XY(2, 3), XY(4, 4)}})) << "left before upRight";
    EXPECT_EQ(Value(3, 3), 0) << "the examined cell is empty as soon as it merges";
    Settle();
    EXPECT_EQ(Value(2, 3), 4);
    EXPECT_EQ(Value(4, 4), 4);
    EXPECT_EQ(gc().TotalScore(), 72) << "both hold one list [3, 4, 4] and score 36 each";
    EXPECT_EQ(CountOneShots("number_3"), 2) << "one number sound per match";
}

TEST_F(CascadeTest, SevenSevenEightChainScores81AndEarnsAchievementThree) {
    SetBoard({{1, 0, 7}, {2, 0, 8}});
    DropSingle(7, 0, 0);
    Settle();
    EXPECT_EQ(gc().TotalScore(), 81);
    EXPECT_EQ(Achievements(Difficulty::Easy), (std::vector<int32_t>{3}));
    EXPECT_EQ(Value(1, 0), 0);
    EXPECT_EQ(Value(2, 0), 0) << "the 9 left the board";
    EXPECT_EQ(gc().NewAchievement(), 3);
}

TEST_F(CascadeTest, ALongerClimbEarnsEveryClimbItContains) {
    // 6 onto 6, 7, 8: the climb 6-7-8-9 holds 7-8-9, and both are ticked; the panel shows 4.
    SetBoard({{1, 0, 6}, {2, 0, 7}, {3, 0, 8}});
    DropSingle(6, 0, 0);
    Settle();
    std::vector<int32_t> earned = Achievements(Difficulty::Easy);
    std::sort(earned.begin(), earned.end());
    EXPECT_EQ(earned, (std::vector<int32_t>{3, 4}));
    EXPECT_EQ(gc().NewAchievement(), 4);
    EXPECT_EQ(gc().AchievementsEarned(), 2);
}

TEST_F(CascadeTest, TieBreaksAndPromotedNeighbours) {
    struct Case {
        const char* what;
        std::vector<Cell> board;
        int dropValue, x, y;
        std::vector<Cell> after;
        int score;
    } cases[] = {
        // Both 4s touch the resting 5 at (3,2); the first of the next pass, (2,3), takes it.
        {"first promoted cell takes a shared neighbour",
         {{2, 3, 4}, {4, 3, 4}, {3, 2, 5}},
         4,
         3,
         3,
         {{2, 3, 0}, {4, 3, 5}, {3, 2, 6}, {3, 3, 0}},
         // (3,2) and (4,3) hold the cascade's one list [4, 5, 5, 6]: 81 each.
         162},
        // Two neighbours promoted in the same pass touch each other and stay side by side.
        {"promoted neighbours that touch do not merge",
         {{2, 2, 3}, {2, 3, 3}},
         3,
         3,
         3,
         {{2, 2, 4}, {2, 3, 4}, {3, 3, 0}},
         72},
        // A corner piece sees only three neighbours; nothing around it matches.
        {"no match leaves everything in place", {{1, 1, 2}, {0, 1, 5}}, 3, 0, 0, {{0, 0, 3}, {1, 1, 2}, {0, 1, 5}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gc().SetScore(0);
        SetBoard(c.board);
        DropSingle(c.dropValue, c.x, c.y);
        Settle();
        for (const Cell& a : c.after) EXPECT_EQ(Value(a.x, a.y), a.value) << a.x << "," << a.y;
        EXPECT_EQ(gc().TotalScore(), c.score);
    }
}

TEST_F(CascadeTest, TwoCellPieceMergesOnlyWhereItTouchesAnEqualValue) {
    SetBoard({{2, 3, 3}});
    SetDecks({{1, {3, 5}}, {0, {1}}});
    Drop(0, 3, 3);  // 3 on (3,3), 5 on (4,3)
    tw.Step();
    EXPECT_EQ(gc().MatchLocations(), (Matches{{XY(2, 3)}, {}}));
    Settle();
    EXPECT_EQ(Value(3, 3), 0);
    EXPECT_EQ(Value(4, 3), 5);
    EXPECT_EQ(Value(2, 3), 4);
}

TEST_F(CascadeTest, CellEmptiedByANineIsSkippedAndEarnsNoRunOfTwo) {
    SetBoard({{4, 3, 8}});
    DropSingle(8, 3, 3);
    EXPECT_EQ(gc().MatchLocations(), (Matches{{XY(4, 3)}}));
    tw.StepUntil([&] { return gc().MatchLocations().empty() || gc().MatchLocations()[0].empty(); });
    EXPECT_EQ(gc().MatchLocations(), (Matches{{}})) << "second pass over the emptied cell";
    Settle();
    EXPECT_EQ(gc().TotalScore(), 36);
    EXPECT_TRUE(Achievements(Difficulty::Easy).empty());
}

TEST_F(CascadeTest, PromotionRunsAndScores) {
    struct Case {
        std::vector<int> list;
        int run;
    } cases[] = {{{5, 6, 7, 8, 9}, 5}, {{3, 4, 6, 7, 8, 9}, 4}, {{2, 3, 5, 6, 7, 8, 9}, 5}, {{9}, 1}, {{}, 0},
                 {{6, 7, 8}, 0}};
    for (const Case& c : cases) EXPECT_EQ(GameController::FilterPromotion(c.list), c.run);
}

// The timing of one cycle, frame by frame at 60 frames per second.
TEST_F(CascadeTest, DropCycleTiming) {
    SetBoard({{4, 3, 8}});
    std::vector<double> passes;
    auto sub = screen.deckController->deckActiveEvent.Subscribe([&](rt::GameObject* o) {
        if (o == gc().Object()) passes.push_back(tw->Time());
    });
    SetDecks({{0, {8}}, {0, {1}}});
    Drop(0, 3, 3);
    double increased = -1, left = -1, noPath = -1, canDrag = -1;
    while (canDrag < 0 && tw->Time() < 5) {
        tw.Step();
        const double now = tw->Time();
        if (increased < 0 && Value(4, 3) == 9) increased = now;
        if (left < 0 && increased > 0 && Value(4, 3) == 0) left = now;
        if (noPath < 0 && gc().GetDropState() == DropState::NoPath) noPath = now;
        if (gc().GetDropState() == DropState::CanDrag) canDrag = now;
    }
    ASSERT_EQ(passes.size(), 2u);
    const double t0 = passes[0], frame = rt::TestWorld::kFrameTime;
    EXPECT_NEAR(increased - t0, 0.2, 1e-4);
    EXPECT_NEAR(left - t0, 0.25, 1e-4);
    EXPECT_NEAR(passes[1] - t0, 0.3, 1e-4);
    EXPECT_NEAR(noPath - passes[1], 0.4, 1e-4);
    EXPECT_NEAR(canDrag - noPath, 2 * frame, 1e-4) << "one frame step for NoPath, one for CheckGameOver";
    EXPECT_EQ(CountOneShots("sfx_win"), 1);
    EXPECT_FALSE(tw.LogContains("particleCount ")) << "the burst comes 1 s after the check";
    tw.Advance(1.05 - (tw->Time() - left));
    EXPECT_TRUE(tw.LogContains("particleCount "));
}

TEST_F(CascadeTest, NewAchievementShowsTwoSecondsLaterOnceOnly) {
    auto panels = [&] {
        int n = 0;
        for (rt::GameObject* c : screen.canvas->Children()) n += c->Name() == "AchievementPanel";
        return n;
    };
    for (int round = 0; round < 2; ++round) {
        SetBoard({{1, 0, 7}, {2, 0, 8}});
        DropSingle(7, 0, 0);
        tw.Advance(0.3 + 0.25 - rt::TestWorld::kFrameTime / 2);  // second pass's check
        const double found = tw->Time();
        // The first panel is expected to stay on the canvas, so the second round waits for a count
        // of two, which must not come; the limit of 3 ends that wait.
        tw.StepUntil([&] { return panels() > round; }, 3);
        if (round == 0) {
            EXPECT_NEAR(tw->Time() - found, 2.0, 2 * rt::TestWorld::kFrameTime);
        }
        Settle();
    }
    EXPECT_EQ(panels(), 1) << "an achievement already earned is not shown again";
    EXPECT_EQ(CountOneShots("sfx_achieved"), 1);
}

}  // namespace
}  // namespace veltrane::testing
