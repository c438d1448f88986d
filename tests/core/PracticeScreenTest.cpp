// Practice on the real game screen: its own saved game and nothing else of the player's written,
// resume, and undo that shows the game exactly as it was before the move taken back.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "core/flow/BoardRecord.h"
#include "core/flow/ScoreLabel.h"
#include "core/practice/PracticeRecord.h"
#include "tests/core/GameFixture.h"

namespace veltrane::testing {
namespace {

class PracticeScreenTest : public GameFixture {
protected:
    void OpenPractice(Difficulty d, uint64_t seed) {
        EnsureManagers();
        GameHolder::Instance(tw)->practice = true;
        GameHolder::Instance(tw)->nextDeckSeed = seed;
        Open(d);
        tw.Advance(0.5);
    }

    /// Every file of the data folder and its bytes.
    std::map<std::string, std::string> Files() {
        tw.Data().Settle();
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(tw.DataDir())) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            out["/" + std::filesystem::relative(e.path(), tw.DataDir()).generic_string()] = bytes.str();
        }
        return out;
    }

    /// Turns the deck as the player taps it, drops it, and waits for the move to end.
    void Play(const rules::Move& m) {
        for (int t = 0; t < m.turns; ++t) drag(m.slot).Rotate();
        Drop(m.slot, m.anchor.x, m.anchor.y);
        Settle();
    }

    int64_t ShownScore() { return gc().scorePanel->GetComponent<ScoreLabel>()->shown; }

    /// The screen and the model both hold `want`.
    void ExpectShows(const rules::GameState& want) {
        const rules::GameState& now = gc().State();
        EXPECT_EQ(now.board, want.board);
        EXPECT_EQ(now.decks, want.decks);
        EXPECT_EQ(now.score, want.score);
        EXPECT_EQ(now.rotationsLeft, want.rotationsLeft);
        EXPECT_EQ(now.stream.Fills(), want.stream.Fills());
        EXPECT_EQ(now.over, want.over);
        EXPECT_EQ(BoardRecord::ShownBoard(&board(), want.board.side), want.board) << "the board shown";
        EXPECT_EQ(BoardRecord::ShownDecks(gc().deck), want.decks) << "the decks shown";
        EXPECT_EQ(ShownScore(), want.score) << "the score shown";
    }
};

TEST_F(PracticeScreenTest, AGameToItsEndWritesOnlyItsOwnRecordAndResumes) {
    // A player with a past: a best, statistics and achievements already on file.
    Open(Difficulty::Easy);
    gc().SetScore(500);
    tw.Advance(1);
    OpenPractice(Difficulty::Easy, 21);
    ASSERT_TRUE(gc().Practice());
    std::map<std::string, std::string> before = Files();
    before.erase(practice::PracticeFileOf(Difficulty::Easy));
    const int32_t best = gc().BestScore();
    ASSERT_EQ(best, 500);
    int moves = 0;
    for (; moves < 400 && gc().GetDropState() == DropState::CanDrag; ++moves) {
        const std::optional<rules::Move> m = BestScoringMove(gc().State(), true);
        ASSERT_TRUE(m.has_value());
        Play(*m);
    }
    ASSERT_EQ(gc().GetDropState(), DropState::GameOver) << "after " << moves << " moves";
    tw.Advance(5);
    EXPECT_EQ(gc().GameOverPanelObject(), nullptr) << "no game-over panel, so nothing is published";
    EXPECT_GT(gc().TotalScore(), 500) << "a practice score above the best is still no best";
    EXPECT_EQ(gc().BestScore(), best);

    std::map<std::string, std::string> after = Files();
    ASSERT_EQ(after.count(practice::PracticeFileOf(Difficulty::Easy)), 1u);
    after.erase(practice::PracticeFileOf(Difficulty::Easy));
    EXPECT_EQ(after, before) << "no board, statistic, achievement, best or replay file changed";

    // The ended game comes back as it was, and undo still goes back into it.
    const rules::GameState ended = gc().State();
    const size_t played = gc().PracticeState().Moves().size();
    tw->LoadScreenNow(kGameScreenName);
    tw.Advance(0.5);
    ExpectShows(ended);
    EXPECT_EQ(gc().GetDropState(), DropState::GameOver);
    ASSERT_TRUE(gc().Undo());
    EXPECT_EQ(gc().PracticeState().Moves().size(), played - 1);
    EXPECT_EQ(gc().GetDropState(), DropState::CanDrag);

    // Restart deals a new practice game; the difficulty's own saved game is untouched.
    gc().RestartGame();
    tw.Advance(0.5);
    EXPECT_TRUE(gc().PracticeState().Moves().empty());
    EXPECT_EQ(gc().TotalScore(), 0);
}

TEST_F(PracticeScreenTest, UndoShowsEachMoveTakenBackExactlyAsBefore) {
    struct Case {
        const char* what;
        Difficulty difficulty;
        uint64_t seed;
        int moves;  // at most; the game may end first
    } cases[] = {
        {"a small board played to its end", Difficulty::Easy, 11, 400},
        {"the middle board, turns spent", Difficulty::Normal, 5, 30},
        {"the large board", Difficulty::Hard, 3, 20},
    };
    int cascades = 0, refills = 0, turned = 0, ended = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenPractice(c.difficulty, c.seed);
        std::vector<rules::GameState> states{gc().State()};
        for (int n = 0; n < c.moves && gc().GetDropState() == DropState::CanDrag; ++n) {
            const std::optional<rules::Move> m = BestScoringMove(gc().State(), true);
            ASSERT_TRUE(m.has_value());
            rules::GameState expected = gc().State();
            const rules::MoveOutcome outcome = expected.Apply(*m);
            cascades += outcome.cascade.passes > 1;
            refills += outcome.refilled;
            turned += outcome.turns > 0;
            Play(*m);
            ASSERT_EQ(gc().State().board, expected.board) << "move " << n + 1;
            states.push_back(gc().State());
        }
        ended += gc().State().over;
        // Back to the deal, one move at a time, checking the screen at each.
        for (size_t k = states.size() - 1; k > 0; --k) {
            SCOPED_TRACE("undo to move " + std::to_string(k - 1));
            ASSERT_TRUE(gc().Undo());
            ExpectShows(states[k - 1]);
            if (::testing::Test::HasFailure()) return;
        }
        EXPECT_FALSE(gc().Undo()) << "nothing left to take back";
        ExpectShows(states.front());
        // The game goes on from the deal as if nothing had been played.
        const std::optional<rules::Move> m = BestScoringMove(gc().State(), true);
        ASSERT_TRUE(m.has_value());
        rules::GameState expected = gc().State();
        expected.Apply(*m);
        Play(*m);
        ExpectShows(expected);
    }
    EXPECT_GT(cascades, 0);
    EXPECT_GT(refills, 2);
    EXPECT_GT(turned, 0);
    EXPECT_EQ(ended, 1);
}

TEST_F(PracticeScreenTest, UndoWaitsForTheMoveOnScreenAndIsPracticeOnly) {
    Open(Difficulty::Easy);
    ASSERT_FALSE(gc().Practice());
    EXPECT_FALSE(gc().Undo()) << "an ordinary game has no undo";

    OpenPractice(Difficulty::Easy, 4);
    EXPECT_FALSE(gc().Undo()) << "no move yet";
    const std::optional<rules::Move> m = BestScoringMove(gc().State(), true);
    ASSERT_TRUE(m.has_value());
    Drop(m->slot, m->anchor.x, m->anchor.y);
    tw.Step();
    EXPECT_FALSE(gc().Undo()) << "the move is still on screen";
    Settle();
    EXPECT_TRUE(gc().Undo());
}

}  // namespace
}  // namespace veltrane::testing
