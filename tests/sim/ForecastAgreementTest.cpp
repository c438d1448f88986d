// The drop forecast against the game itself: random boards and pieces, one random valid move
// played by the real game screen, and the forecast's points and final board compared with it.
#include <gtest/gtest.h>

#include <random>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckLayout.h"
#include "core/flow/CascadeForecast.h"
#include "core/flow/GameController.h"
#include "runtime/Log.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

// Crowded boards of a few neighbouring values, so most drops set off merges and some reach 9.
SimScript RandomScript(std::mt19937& rng, int side) {
    SimScript s;
    std::uniform_int_distribution<int> low(1, 6), pick(0, 99), type(0, 9);
    const int base = low(rng);
    std::vector<SimCell> cells;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (pick(rng) < 55) cells.push_back({x, y, std::min(8, base + pick(rng) % 4)});
    s.board = cells;
    const int t = type(rng);
    const size_t n = DeckLayout::BoardOffsets(t, RotationState::Default).size();
    std::vector<int> values;
    for (int v = base; values.size() < n; ++v) values.push_back(v > 8 ? v - 8 : v);  // distinct
    std::shuffle(values.begin(), values.end(), rng);
    s.decks = std::vector<SimDeck>{{t, values}, {}, {}};
    s.score = 0;
    return s;
}

TEST(ForecastAgreementTest, ForecastEqualsTheRealDropOnRandomBoards) {
    rt::Log::SetQuiet(true);
    int merges = 0, nines = 0, compared = 0;
    for (Difficulty d : {Difficulty::Easy, Difficulty::Normal, Difficulty::Hard}) {
        SimGame game({{}, 11}, d);
        game.Open();
        std::mt19937 rng(1234 + static_cast<int>(d));
        for (int round = 0; round < 50; ++round) {
            game.World().Advance(2.5);  // the last move's flights and bursts are over
            if (game.Over()) {
                game.FinishGameOver();
                game.Open();
            }
            game.Apply(RandomScript(rng, game.Controller().MyBase()->size));
            const auto moves = game.ValidMoves(false);
            std::vector<SimMove> own;
            for (const SimMove& m : moves)
                if (m.deck == 0) own.push_back(m);
            if (own.empty()) continue;  // a crowded board with no room for this piece
            const SimMove m = own[static_cast<size_t>(rng() % own.size())];
            std::vector<int> values;
            for (const auto* cell : game.Decks()[0]->Cells()) values.push_back(cell->value);
            const CascadeForecast f =
                CascadeForecast::Of(BoardValues::Of(*game.Controller().MyBase()), game.Targets(m), values);
            const int32_t before = game.Controller().TotalScore();
            ASSERT_TRUE(game.Play(m).valid);
            const BoardValues real = BoardValues::Of(*game.Controller().MyBase());
            EXPECT_EQ(game.Controller().TotalScore() - before, f.points) << "round " << round;
            EXPECT_EQ(real.value, f.after.value) << "round " << round;
            merges += static_cast<int>(f.merges.size());
            nines += static_cast<int>(f.nines.size());
            ++compared;
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(merges, compared) << "the boards should set off cascades";
    EXPECT_GT(nines, 5) << "some drops should reach 9";
}

TEST(CascadeForecastTest, OrderPassesAndPoints) {
    // A 7 dropped beside a 7 that touches an 8: two passes, the 8 reaches 9 and leaves (81).
    BoardValues b;
    b.size = 8;
    b.Set(XY(1, 0), 7);
    b.Set(XY(2, 0), 8);
    const CascadeForecast chain = CascadeForecast::Of(b, {XY(0, 0)}, {7});
    ASSERT_EQ(chain.merges.size(), 2u);
    EXPECT_EQ(chain.merges[0].from, XY(0, 0));
    EXPECT_EQ(chain.merges[0].to, XY(1, 0));
    EXPECT_EQ(chain.merges[1].from, XY(1, 0));
    EXPECT_EQ(chain.merges[1].pass, 1);
    EXPECT_EQ(chain.nines, std::vector<XY>{XY(2, 0)});
    EXPECT_EQ(chain.points, 81);
    EXPECT_EQ(chain.bestRun, 3);
    EXPECT_EQ(chain.passes, 2);
    EXPECT_EQ(chain.after.value, BoardValues{8}.value) << "the board is empty afterwards";

    // A 3 between two 3s: both become 4 sharing one list, each scores 36.
    BoardValues c;
    c.size = 7;
    c.Set(XY(4, 4), 3);
    c.Set(XY(2, 3), 3);
    const CascadeForecast two = CascadeForecast::Of(c, {XY(3, 3)}, {3});
    ASSERT_EQ(two.merges.size(), 2u);
    EXPECT_EQ(two.merges[0].to, XY(2, 3)) << "left comes before upRight";
    EXPECT_EQ(two.points, 72);

    const CascadeForecast none = CascadeForecast::Of(c, {XY(0, 0)}, {5});
    EXPECT_TRUE(none.merges.empty());
    EXPECT_EQ(none.points, 0);
    const CascadeForecast off = CascadeForecast::Of(c, {XY(3, 3), XY(7, 3)}, {3, 4});
    EXPECT_TRUE(off.merges.empty()) << "a cell off the 7 × 7 board forecasts nothing";
}

}  // namespace
}  // namespace veltrane::sim
