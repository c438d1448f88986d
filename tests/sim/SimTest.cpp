// The simulator's script checks and its play against a data folder holding a saved game.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/flow/GameController.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimScript.h"

namespace veltrane::sim {
namespace {

// Each text must yield no script and an error that contains the given fragment. Matching a
// fragment leaves the rest of the wording free to change.
TEST(SimScriptTest, BadScriptsAreRefusedWithAReason) {
    // The large numbers are chosen to look harmless once narrowed: 18446744073709551615 is 2^64 -
    // 1 and would turn into -1, and 4294967296 is 2^32 and would turn into 0 in 32 bits. The error
    // has to quote the number as written.
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {"not json", "not valid JSON"},
        {"[1]", "JSON object"},
        {R"({"difficulty":"Medium"})", "unknown difficulty"},
        {R"({"difficulty":"Hard","board":[[6,0,3]]})", "posx is 6"},
        {R"({"difficulty":"Easy","board":[[1,1,9]]})", "value is 9"},
        {R"({"difficulty":"Easy","board":[[1,1,2],[1,1,3]]})", "already given"},
        {R"({"difficulty":"Easy","decks":[{},{}]})", "three entries"},
        {R"({"difficulty":"Easy","decks":[{"type":9,"values":[1,2]},{},{}]})", "needs 4 values"},
        {R"({"difficulty":"Easy","moves":[{"deck":3,"x":0,"y":0}]})", "deck is 3"},
        {R"({"difficulty":"Easy","moves":[{"deck":0,"x":0,"y":0,"rotation":4}]})", "rotation is 4"},
        {R"({"difficulty":"Easy","moves":[{"deck":0,"x":"a","y":0}]})", "must be an integer"},
        // 64-bit numbers never wrap into range.
        {R"({"difficulty":"Easy","moves":[{"deck":18446744073709551615,"x":0,"y":0}]})",
         "deck is 18446744073709551615"},
        {R"({"difficulty":"Easy","moves":[{"deck":0,"x":9223372036854775807,"y":0}]})", "outside -1000..1000"},
        {R"({"difficulty":"Easy","score":4294967296})", "score\" is 4294967296"},
        {R"({"difficulty":"Easy","rotations":1e300})", "must be an integer"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]", "nests deeper"},
    };
    for (const Case& c : cases) {
        auto r = ParseSimScript(c.text);
        EXPECT_FALSE(r.script) << c.text;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.text << ": " << r.error;
    }
    // 99 lies within the -1000..1000 that the parser accepts, so whether a cell is on the board is
    // left to the game.
    EXPECT_TRUE(ParseSimScript(R"({"difficulty":"Normal","moves":[{"deck":0,"x":99,"y":0}]})").script)
        << "a move off the board is played as an invalid move, not refused";
}

TEST(SimGameTest, MovesTurnsAndContinuingASavedGame) {
    const std::string dir = (std::filesystem::temp_directory_path() / "veltrane-sim-test").string();
    std::filesystem::remove_all(dir);
    {
        SimGame game({dir, 5}, Difficulty::Normal);
        game.Open();
        SimScript s;
        s.board = std::vector<SimCell>{{4, 4, 3}, {2, 3, 3}};
        s.decks = std::vector<SimDeck>{{0, {3}}, {7, {1, 2, 4}}, {}};
        s.rotations = 1;
        game.Apply(s);
        EXPECT_FALSE(game.Play({1, 1, 0, 0}).valid) << "the line runs left of its first cell, off the board";
        EXPECT_FALSE(game.Play({2, 0, 0, 0}).valid) << "empty deck";
        const auto first = game.Play({0, 3, 3, 0});
        EXPECT_TRUE(first.valid);
        EXPECT_NEAR(first.seconds, 0.75, 1e-6);
        EXPECT_EQ(game.Controller().TotalScore(), 72);
        // Turned a quarter turn, the line (first cell at the right) stands upright, first cell at the bottom.
        EXPECT_TRUE(game.Play({1, 0, 2, 1}).valid);
        const auto line = game.StateLine(1, true, 0);
        EXPECT_EQ(line["board"][14], 1);
        EXPECT_EQ(line["board"][7], 2);
        EXPECT_EQ(line["board"][0], 4);
        EXPECT_EQ(line["rotationLeft"], 0);
    }
    SimGame again({dir, 9}, Difficulty::Normal);
    again.Open();
    EXPECT_EQ(again.Controller().TotalScore(), 72) << "the saved game continues";
    EXPECT_EQ(again.StateLine(0, true, 0)["board"][14], 1);
    again.World().Data().Settle();  // its saves are written by a thread of their own
    std::filesystem::remove_all(dir);
}

// A score at the top of the range holds there instead of wrapping to a negative one, and is
// saved as such.
TEST(SimGameTest, ScoresSaturate) {
    SimGame game({}, Difficulty::Normal);
    game.Open();
    SimScript s;
    s.score = 2147483647 - 10;
    s.board = std::vector<SimCell>{{4, 4, 3}, {2, 3, 3}};
    s.decks = std::vector<SimDeck>{{0, {3}}, {}, {}};
    game.Apply(s);
    ASSERT_TRUE(game.Play({0, 3, 3, 0}).valid);
    EXPECT_EQ(game.Controller().TotalScore(), 2147483647);
    game.Open();
    EXPECT_EQ(game.Controller().TotalScore(), 2147483647) << "the saved game holds the saturated score";
}

// Random games played twice from the same seed, once frame by frame and once skipping the
// frames in which nothing happens: every move must leave the same board, decks, scores,
// achievements, rotations and simulated time.
TEST(SimGameTest, SkippingEmptyFramesPlaysTheSameGameMoveForMove) {
    struct Case {
        Difficulty difficulty;
        uint64_t seed;
        bool turns;
        bool greedy;  // longer games, with chains to 9
    } cases[] = {
        {Difficulty::Hard, 3, false, false}, {Difficulty::Normal, 11, true, false}, {Difficulty::Easy, 29, true, true}};
    for (const Case& c : cases) {
        // Plays one whole game and returns a text line per move, plus the number of frames
        // skipped. Apart from `skip`, everything it uses comes from the case, so two calls may
        // differ only through skipping.
        auto play = [&](bool skip) {
            SimOptions o;
            o.seed = c.seed;
            o.skipEmptyFrames = skip;
            SimGame game(o, c.difficulty);
            game.Open();
            SimScript s;
            s.rotations = 3;
            game.Apply(s);
            rt::Random pick;
            // Seeded from the case, for instance 3 * 7 + 1 = 22. Both runs draw the same choices
            // for as long as their games agree, and the first difference shows up in that move's
            // line.
            pick.Seed(c.seed * 7 + 1);
            std::vector<std::string> lines;
            for (int move = 0; move < 150 && !game.Over(); ++move) {
                auto choices = game.ValidMoves(c.turns);
                if (choices.empty()) break;
                const int chosen =
                    c.greedy ? game.ChooseGreedy(choices, pick) : pick.Range(0, static_cast<int>(choices.size()));
                const auto m = choices[static_cast<size_t>(chosen)];
                const auto r = game.Play(m);
                lines.push_back(game.StateLine(move, r.valid, r.seconds).dump());
            }
            game.FinishGameOver();
            // One more line after the end of the game, marked -1 and carrying the world's clock,
            // so that a drift after the last move is caught as well.
            lines.push_back(game.StateLine(-1, true, game.World()->Time()).dump());
            return std::make_pair(lines, game.World().SkippedFrames());
        };
        const auto [every, none] = play(false);
        const auto [skipping, skipped] = play(true);
        // The loop below indexes both lists by the length of the first, so unequal lengths must
        // stop the test here.
        ASSERT_EQ(every.size(), skipping.size()) << "seed " << c.seed;
        for (size_t i = 0; i < every.size(); ++i)
            ASSERT_EQ(every[i], skipping[i]) << "seed " << c.seed << ", move " << i;
        // Shows that the two runs really differed in kind. If neither had skipped a frame, the
        // comparison above would pass without testing anything.
        EXPECT_EQ(none, 0u);
        EXPECT_GT(skipped, 0u);
    }
}

}  // namespace
}  // namespace veltrane::sim
