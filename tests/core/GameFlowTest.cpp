// Game over, restart, score displays and the best score.
#include "core/flow/GameOverSummary.h"
#include "core/flow/ScoreLabel.h"
#include "core/save/GameCodec.h"
#include "tests/core/GameFixture.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::testing {
namespace {

// The game opens as Easy, whose board is 8 by 8, the size that the fill helper below relies on.
class GameFlowTest : public GameFixture {
protected:
    void SetUp() override { Open(); }

    /// Every cell filled with values that never equal a neighbour, except the free ones.
    void FillBoardExcept(const std::vector<XY>& free) {
        std::vector<Cell> cells;
        // The value changes by 1 for a step in x and by 2 for a step in y, modulo 4, so diagonals
        // differ by 1 or 3 and no neighbour in any of the eight directions is equal. The corner at
        // (0,0) reads 1 and 2 in the lower row, 3 and 4 above. Values stay within 1 to 4, so a
        // dropped 5 to 8 finds no equal either.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 8; ++y)
                if (std::find(free.begin(), free.end(), XY(x, y)) == free.end())
                    cells.push_back({x, y, 1 + (x + 2 * y) % 4});
        SetBoard(cells);
    }
};

TEST_F(GameFlowTest, BoardQueriesSeeEdgesRestingPiecesAndEqualNeighbours) {
    SetBoard({{3, 3, 5}, {4, 4, 5}, {2, 3, 5}, {3, 2, 6}});
    const std::vector<XY> pair{{0, 0}, {1, 0}};
    struct Case {
        const char* what;
        XY anchor;
        bool fits;
    } cases[] = {
        {"free cells", {0, 0}, true},
        {"last column and beyond", {7, 0}, false},
        {"onto a resting piece", {2, 2}, false},
        {"off the bottom", {0, 8}, false},
        {"below the board's left edge", {-1, 5}, false},
    };
    // The pair covers the anchor and the cell to its right. Anchor (2,2) is free itself, but its
    // second cell falls on the 6 at (3,2).
    for (const Case& c : cases) EXPECT_EQ(BoardQuery::Fits(board(), pair, c.anchor), c.fits) << c.what;
    EXPECT_FALSE(BoardQuery::Fits(board(), {}, XY(0, 0))) << "an empty shape fits nowhere";
    EXPECT_FALSE(BoardQuery::IsFree(board(), XY(3, 3)));
    // Diagonals count as neighbours, so (4,4) is found as well as (2,3). The 6 at (3,2) is
    // adjacent but not equal.
    EXPECT_EQ(BoardQuery::EqualNeighbours(board(), XY(3, 3), 5), (std::vector<XY>{{2, 3}, {4, 4}}));
    EXPECT_TRUE(BoardQuery::EqualNeighbours(board(), XY(0, 0), 5).empty());
}

TEST_F(GameFlowTest, GameOverTestUsesTheUnrotatedShape) {
    struct Case {
        const char* what;
        std::vector<XY> free;  // besides (7, 7), where the move goes
        int type;
        bool over;
    } cases[] = {
        {"a vertical gap keeps a vertical line alive", {{0, 0}, {0, 1}, {0, 2}}, 8, false},
        {"a line of three that fits only turned ends the game", {{0, 0}, {0, 1}, {0, 2}}, 7, true},
        {"a square with scattered gaps ends the game", {{0, 0}, {2, 0}, {0, 2}, {4, 4}}, 9, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        auto free = c.free;
        free.push_back(XY(7, 7));
        FillBoardExcept(free);
        SetDecks({{0, {8}}, {c.type, {5, 6, 7, 8}}});
        Drop(0, 7, 7);
        Settle();
        EXPECT_EQ(gc().GetDropState() == DropState::GameOver, c.over);
    }
}

TEST(GameControllerSettingsTest, TimingsThatCannotRunTheCycleGiveWayToTheDefaults) {
    veltrane::testlog::ExpectLoggedError("the cycle's timings cannot be used");
    struct Case {
        const char* what;
        GameControllerSettings settings;
        bool kept;
    } cases[] = {
        {"the defaults", {}, true},
        {"a slower trip", {.retirementTripTime = 0.5f}, true},
        {"a negative wait", {.gameOverDelay = -1}, false},
        {"the next pass before the 9s leave", {.nineCheckAfterTrip = 0.2f, .nextPassAfterTrip = 0.1f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameControllerSettings used = c.settings.Checked();
        EXPECT_EQ(used.retirementTripTime, c.kept ? c.settings.retirementTripTime : 0.2f);
        EXPECT_EQ(used.gameOverDelay, c.kept ? c.settings.gameOverDelay : 2.0f);
        EXPECT_EQ(used.nextPassAfterTrip, c.kept ? c.settings.nextPassAfterTrip : 0.1f);
    }
}

TEST_F(GameFlowTest, GameOverSavesAnEmptyGameThenShowsThePanelTwoSecondsLater) {
    LoginManager::Instance(tw)->localUser->highScore[Difficulty::Easy] = 50;
    FillBoardExcept({{7, 7}, {0, 0}});
    SetDecks({{0, {8}}, {1, {5, 6}}});
    gc().SetScore(120);
    RecordedFeedback& seen = RecordFeedback();
    Drop(0, 7, 7);
    Settle();
    ASSERT_EQ(gc().GetDropState(), DropState::GameOver);
    EXPECT_TRUE(tw.LogContains("Game Over..................."));
    auto saved = DecodeGame(std::span<const uint8_t>(
        reinterpret_cast<const uint8_t*>(tw.Data().Read("/MySavedGameEasyNew.gameData")->data()),
        tw.Data().Read("/MySavedGameEasyNew.gameData")->size()));
    ASSERT_TRUE(saved);
    Game expected;
    expected.bestScore = 120;  // the best was taken over when the score passed it
    EXPECT_EQ(*saved.game, expected);

    tw.Advance(1.9);
    EXPECT_EQ(CountOneShots("sfx_lose"), 0);
    EXPECT_EQ(seen.noRoom, std::vector<float>{2.0f}) << "the notice shows while the panel waits";
    EXPECT_TRUE(tw.Platform().screenshots.empty());
    tw.Advance(0.2);
    EXPECT_EQ(CountOneShots("sfx_lose"), 1);
    ASSERT_EQ(tw.Platform().screenshots.size(), 1u);
    EXPECT_NE(tw.Platform().screenshots[0].find("screenshotEasy120.png"), std::string::npos);
    EXPECT_EQ(gc().EasyPath(), tw.Data().FullPath("/screenshotEasy120.png"));
    EXPECT_EQ(tw.Prefs().GetString("deviceBestScoreEasyNew"), "120");
    auto* summary = gc().GameOverPanelObject()->GetComponent<GameOverSummary>();
    ASSERT_NE(summary, nullptr);
    EXPECT_EQ(summary->score, 120);
    EXPECT_TRUE(summary->newHighScore);
    EXPECT_EQ(gc().GameOverPanelObject()->Parent(), screen.canvas.Get());

    // The file of the record keeps the new best; the next game of this difficulty is a new one.
    EXPECT_NE(tw.Data().Read("/localUser.user")->find("\"Easy\":120"), std::string::npos);
    Open();
    EXPECT_EQ(gc().TotalScore(), 0);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) EXPECT_EQ(Value(x, y), 0);
    EXPECT_EQ(gc().BestScore(), 120);
    EXPECT_EQ(deck(0).Cells().size() + deck(1).Cells().size() + deck(2).Cells().size() > 0, true);
}

TEST_F(GameFlowTest, BestScoreFollowsTheScoreAndRestartKeepsIt) {
    LoginManager::Instance(tw)->localUser->highScore[Difficulty::Easy] = 40;
    Open();
    auto* best = screen.bestScore->GetComponent<ScoreLabel>();
    auto* current = screen.score->GetComponent<ScoreLabel>();
    EXPECT_EQ(best->shown, 40);
    SetBoard({{4, 3, 3}, {2, 3, 3}});
    DropSingle(3, 3, 3);
    Settle();
    EXPECT_EQ(current->shown, 72);
    EXPECT_EQ(best->shown, 72);
    EXPECT_TRUE(gc().NewHighScore());
    gc().RestartGame();
    tw.Step();
    tw.Advance(0.3);
    EXPECT_EQ(gc().TotalScore(), 0);
    EXPECT_FALSE(gc().NewHighScore());
    EXPECT_EQ(Value(4, 3), 0);
    EXPECT_EQ(gc().BestScore(), 72) << "kept in the saved game of the restart";
}

}  // namespace
}  // namespace veltrane::testing
