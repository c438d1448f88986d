// The drop cycle on small boards: scoring of chains, neighbour order and tie-breaks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/rules/Cascade.h"
#include "core/rules/ChainScore.h"

namespace veltrane::rules {
namespace {

struct Placed {
    Cell at;
    int value;
};

struct CascadeCase {
    std::string name;
    int side;
    std::vector<Placed> resting;
    std::vector<Placed> dropped;
    int32_t points;
    int bestRun;
    int passes;
    std::vector<Merge> merges;  // order is their index in the list
    std::vector<Cell> nines;
    std::vector<Placed> after;  // every resting piece afterwards
};

void PrintTo(const CascadeCase& c, std::ostream* os) { *os << c.name; }

std::vector<CascadeCase> Cases() {
    return {
        {"TwoThreesShareOneList",
         7,
         {{{4, 4}, 3}, {{2, 3}, 3}},
         {{{3, 3}, 3}},
         72,  // both 4s hold the one list [3, 4]: 36 each
         0,
         1,
         {{{3, 3}, {2, 3}, 0}, {{3, 3}, {4, 4}, 0}},  // left comes before down-right
         {},
         {{{2, 3}, 4}, {{4, 4}, 4}}},
        {"SevenSevenEightReachesNine",
         8,
         {{{1, 0}, 7}, {{2, 0}, 8}},
         {{{0, 0}, 7}},
         81,  // [7, 8, 9]: three distinct values
         3,
         2,
         {{{0, 0}, {1, 0}, 0}, {{1, 0}, {2, 0}, 1}},
         {{2, 0}},
         {}},
        {"EightEightLeavesWithARunOfTwo",
         6,
         {{{5, 5}, 8}},
         {{{4, 4}, 8}},
         36,
         2,
         1,
         {{{4, 4}, {5, 5}, 0}},
         {{5, 5}},
         {}},
        {"ASharedListScoresForEveryPieceHoldingIt",
         8,
         {{{0, 0}, 7}, {{2, 0}, 7}, {{3, 0}, 8}},
         {{{1, 0}, 7}},
         // The 9 at (3, 0) settles [7, 8, 9]; the 8 left at (0, 0) holds the same list at the end.
         162,
         3,
         2,
         {{{1, 0}, {0, 0}, 0}, {{1, 0}, {2, 0}, 0}, {{2, 0}, {3, 0}, 1}},
         {{3, 0}},
         {{{0, 0}, 8}}},
        {"TheEarlierExaminedCellTakesASharedNeighbour",
         7,
         {{{0, 0}, 4}, {{2, 0}, 4}, {{1, 1}, 5}},
         {{{1, 0}, 4}},
         // (0, 0) and (2, 0) become 5s; (0, 0) is examined first and takes (1, 1) diagonally.
         // The 5 and the 6 left hold the one list [4, 5, 6]: 81 each.
         162,
         0,
         2,
         {{{1, 0}, {0, 0}, 0}, {{1, 0}, {2, 0}, 0}, {{0, 0}, {1, 1}, 1}},
         {},
         {{{2, 0}, 5}, {{1, 1}, 6}}},
        {"NeighboursPromotedTogetherDoNotMerge",
         6,
         {{{0, 0}, 3}, {{0, 1}, 3}},
         {{{1, 0}, 3}},
         72,
         0,
         1,
         {{{1, 0}, {0, 0}, 0}, {{1, 0}, {0, 1}, 0}},
         {},
         {{{0, 0}, 4}, {{0, 1}, 4}}},
        {"NinesOfOnePassLeaveRowByRow",
         6,
         {{{2, 2}, 8}, {{0, 0}, 8}},
         {{{1, 1}, 8}},
         72,
         2,
         1,
         {{{1, 1}, {2, 2}, 0}, {{1, 1}, {0, 0}, 0}},  // down-right before up-left
         {{0, 0}, {2, 2}},                            // the top row leaves first
         {}},
        {"OnlyTheMatchingCellOfAPieceEmpties",
         7,
         {{{0, 1}, 3}},
         {{{0, 0}, 3}, {{1, 0}, 5}},
         36,
         0,
         1,
         {{{0, 0}, {0, 1}, 0}},
         {},
         {{{1, 0}, 5}, {{0, 1}, 4}}},
        {"NoEqualNeighbourScoresNothing", 6, {{{1, 0}, 2}}, {{{0, 0}, 5}}, 0, 0, 0, {}, {}, {{{0, 0}, 5}, {{1, 0}, 2}}},
        {"ANineSetUpByHandLeavesAfterThePass",
         6,
         {{{3, 3}, 9}, {{1, 0}, 2}},
         {{{0, 0}, 2}},
         36,
         0,
         1,
         {{{0, 0}, {1, 0}, 0}},
         {{3, 3}},  // its own list [9] scores nothing
         {{{1, 0}, 3}}},
        {"AnEdgeCellHasOnlyItsBoardNeighbours",
         6,
         {{{5, 4}, 6}, {{0, 0}, 6}},
         {{{5, 5}, 6}},
         36,
         0,
         1,
         {{{5, 5}, {5, 4}, 0}},
         {},
         {{{0, 0}, 6}, {{5, 4}, 7}}},
    };
}

class CascadeTable : public ::testing::TestWithParam<CascadeCase> {};

TEST_P(CascadeTable, PlaysTheDropCycle) {
    const CascadeCase& c = GetParam();
    Board board;
    board.side = c.side;
    for (const Placed& p : c.resting) board.Set(p.at, p.value);
    std::vector<Cell> dropped;
    for (const Placed& p : c.dropped) {
        board.Set(p.at, p.value);
        dropped.push_back(p.at);
    }
    CascadeOutcome out;
    PlayCascade(board, dropped, out);

    EXPECT_EQ(out.points, c.points);
    EXPECT_EQ(out.bestRun, c.bestRun);
    EXPECT_EQ(out.passes, c.passes);
    ASSERT_EQ(out.merges.size(), c.merges.size());
    for (size_t i = 0; i < c.merges.size(); ++i) {
        EXPECT_EQ(out.merges[i].from, c.merges[i].from) << "merge " << i;
        EXPECT_EQ(out.merges[i].to, c.merges[i].to) << "merge " << i;
        EXPECT_EQ(out.merges[i].pass, c.merges[i].pass) << "merge " << i;
        EXPECT_EQ(out.merges[i].order, static_cast<int>(i));
    }
    EXPECT_EQ(out.nines, c.nines);
    Board expected;
    expected.side = c.side;
    for (const Placed& p : c.after) expected.Set(p.at, p.value);
    EXPECT_EQ(board.value, expected.value);
    int32_t chainPoints = 0;
    for (const ScoredChain& chain : out.chains) chainPoints += chain.points;
    EXPECT_EQ(chainPoints, out.points) << "the chains add up to the drop's points";
}

INSTANTIATE_TEST_SUITE_P(Boards, CascadeTable, ::testing::ValuesIn(Cases()),
                         [](const auto& row) { return row.param.name; });

TEST(ChainScoreTest, DistinctValuesAndTheRunFromNine) {
    struct Row {
        std::vector<int> list;
        bool counts;
        int32_t score;
        int run;
    };
    const Row rows[] = {
        {{4}, false, 0, 0},
        {{}, false, 0, 0},
        {{8, 9}, true, 36, 2},
        {{6, 7, 7, 8, 9}, true, 144, 4},
        {{2, 3, 5, 6, 7, 8, 9}, true, 441, 5},
        {{9, 8}, true, 36, 0},
    };
    for (const Row& r : rows) {
        const ChainPoints p = ScoreChain(r.list);
        EXPECT_EQ(p.counts, r.counts) << ::testing::PrintToString(r.list);
        EXPECT_EQ(p.score, r.score) << ::testing::PrintToString(r.list);
        EXPECT_EQ(p.run, r.run) << ::testing::PrintToString(r.list);
        Chain chain{};
        for (int v : r.list) chain.Add(v);
        EXPECT_EQ(chain.Points().score, p.score) << "the cycle's list agrees";
        EXPECT_EQ(chain.Points().run, p.run);
    }
    EXPECT_EQ(RunFromNine(std::vector<int>{9}), 1);
}

}  // namespace
}  // namespace veltrane::rules
