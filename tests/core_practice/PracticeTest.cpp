// Practice: undo gives back exactly the game before the move (cascades, refills, turns and the
// end of the game among the moves), the record survives a restart with its undo, a damaged
// record is set aside, and a practice game writes nothing but its own record.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/practice/PracticeRecord.h"
#include "runtime/Log.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::practice {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    std::string path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "veltrane-practice-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.push_back(e.path().filename().string());
        return out;
    }
};

// A move the coach would not make: the first place the first deck fits, turned when it can be.
rules::Move AnyMove(const rules::GameState& s, int turns) {
    for (int slot = 0; slot < 3; ++slot)
        for (int t : {turns, 0})
            for (int y = 0; y < s.board.side; ++y)
                for (int x = 0; x < s.board.side; ++x)
                    if (s.Check({slot, {x, y}, t}) == rules::Refusal::None) return {slot, {x, y}, t};
    return {};
}

TEST(PracticeTest, UndoGivesBackExactlyTheGameBeforeTheMove) {
    // Whole games to their end on every board: moves that cascade, refill the decks, turn the
    // piece and end the game are each undone and played again.
    int cascades = 0, refills = 0, turns = 0, ends = 0;
    coach::Coach coach;
    for (Difficulty d : kAllDifficulties) {
        PracticeGame game(d, 40 + static_cast<uint64_t>(d), 2);
        EXPECT_FALSE(game.CanUndo());
        EXPECT_FALSE(game.Undo()) << "nothing to undo in a new game";
        for (int step = 0; step < 400 && !game.State().over; ++step) {
            SCOPED_TRACE(testing::Message() << DifficultyName(d) << " move " << step);
            // Mostly the coach (it cascades), now and then a clumsy turned move (it ends games).
            const rules::Move m = step % 3 == 2 ? AnyMove(game.State(), step % 4) : game.Advice(coach).First();
            const rules::GameState before = game.State();
            const rules::MoveOutcome out = game.Play(m);
            ASSERT_TRUE(out.Played()) << rules::RefusalText(out.refused);
            const rules::GameState after = game.State();
            ASSERT_TRUE(game.Undo());
            ASSERT_EQ(game.State(), before) << "board, decks, stream, score and rotations as they were";
            ASSERT_TRUE(game.Play(m).Played());
            ASSERT_EQ(game.State(), after) << "played again, the move does the same";
            cascades += out.cascade.passes > 0;
            refills += out.refilled;
            turns += out.rotationSpent;
            ends += out.gameOver;
        }
        EXPECT_TRUE(game.State().over) << DifficultyName(d) << " never ended";
        // Undone to its start, the game is the new game of its deal.
        while (game.Undo()) {
        }
        EXPECT_EQ(game.State(), PracticeGame(d, 40 + static_cast<uint64_t>(d), 2).State());
    }
    EXPECT_GT(cascades, 0);
    EXPECT_GT(refills, 0);
    EXPECT_GT(turns, 0);
    EXPECT_EQ(ends, 3);
}

TEST(PracticeTest, ARefusedMoveIsNotKept) {
    PracticeGame game(Difficulty::Hard, 9, 0);
    const rules::Move m = AnyMove(game.State(), 0);
    ASSERT_TRUE(game.Play(m).Played());
    const rules::GameState after = game.State();
    EXPECT_EQ(game.Play(m).refused, rules::Refusal::EmptyDeck) << "the deck was played";
    EXPECT_EQ(game.Play({1, {-1, 0}, 0}).refused, rules::Refusal::OffBoard);
    EXPECT_EQ(game.Moves().size(), 1u);
    EXPECT_EQ(game.State(), after);
    ASSERT_TRUE(game.Undo());
    EXPECT_FALSE(game.CanUndo()) << "only the move played is taken back";
}

TEST(PracticeTest, AGameResumesAfterARestartWithItsUndo) {
    TempFolder dir;
    ASSERT_FALSE(dir.path.empty());
    PracticeGame game(Difficulty::Easy, 77);
    coach::Coach coach;
    for (int i = 0; i < 12; ++i) game.Play(game.Advice(coach).First());
    {
        rt::DataFolder data(dir.path);
        data.WriteBehindOn();
        ASSERT_TRUE(Save(data, game));
        data.Settle();
    }
    rt::DataFolder again(dir.path);
    std::optional<PracticeGame> resumed = Load(again, Difficulty::Easy);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->State(), game.State());
    EXPECT_EQ(resumed->Moves(), game.Moves());
    ASSERT_TRUE(resumed->Undo());
    ASSERT_TRUE(game.Undo());
    EXPECT_EQ(resumed->State(), game.State()) << "the undo history came back with the game";
    EXPECT_FALSE(Load(again, Difficulty::Normal).has_value()) << "each board keeps its own practice game";
}

TEST(PracticeTest, ADamagedRecordIsSetAsideAndPracticeStartsAfresh) {
    veltrane::testlog::ExpectLoggedError("cannot be used");
    veltrane::testlog::ExpectLoggedError("is not usable");
    PracticeGame game(Difficulty::Hard, 5);
    const std::string good = ToJson(game);
    std::string refused = good;
    refused.replace(refused.find("\"moves\":[]"), 10, "\"moves\":[[0,5,5,0],[0,5,5,0]]");
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"not JSON", "{\"version\":1,"},
        {"another board", "{\"version\":1,\"board\":\"Easy\",\"seed\":5,\"rotations\":3,\"moves\":[]}"},
        {"a negative seed", "{\"version\":1,\"board\":\"Hard\",\"seed\":-5,\"rotations\":3,\"moves\":[]}"},
        {"a move out of range", "{\"version\":1,\"board\":\"Hard\",\"seed\":5,\"rotations\":3,\"moves\":[[0,99,0,0]]}"},
        {"a move the rules refuse", refused},
        {"nested too deep", "{\"version\":1,\"moves\":[[[[1]]]]}"},
    };
    std::vector<std::string> errors;
    const rt::Log::Sink previous = rt::Log::SetSink([&](bool isError, std::string_view line) {
        if (isError) errors.emplace_back(line);
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        rt::DataFolder data(dir.path);
        ASSERT_TRUE(data.Write(PracticeFileOf(Difficulty::Hard), c.text));
        errors.clear();
        EXPECT_FALSE(Load(data, Difficulty::Hard).has_value());
        EXPECT_FALSE(data.Exists(PracticeFileOf(Difficulty::Hard)));
        EXPECT_EQ(data.DamagedCopies(PracticeFileOf(Difficulty::Hard)).size(), 1u);
        ASSERT_FALSE(errors.empty());
        EXPECT_NE(errors.back().find("Practice: /practiceHard.json is not usable"), std::string::npos) << errors.back();
    }
    rt::Log::SetSink(previous);
    std::string error;
    EXPECT_TRUE(FromJson(good, Difficulty::Hard, error).has_value()) << error;
}

TEST(PracticeTest, APracticeGameWritesNothingButItsOwnRecord) {
    // No statistics, saved game of a difficulty, replay, best or achievement: only the record.
    TempFolder dir;
    rt::DataFolder data(dir.path);
    PracticeGame game(Difficulty::Hard, 3);
    coach::Coach coach;
    for (int i = 0; i < 150 && !game.State().over; ++i) {
        ASSERT_TRUE(game.Play(game.Advice(coach).First()).Played());
        ASSERT_TRUE(Save(data, game));
    }
    EXPECT_GT(game.State().score, 0);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"practiceHard.json"});
}

}  // namespace
}  // namespace veltrane::practice
