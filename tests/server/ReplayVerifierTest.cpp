// The server's replay checks in its own process: the same replay checked on several threads at
// once, and the limits a replay is held to (bytes, moves, time).
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "core/replay/ReplayCodec.h"
#include "core/rules/GameState.h"
#include "formats/base64/Base64.h"
#include "server/verify/ReplayVerifier.h"

namespace vs {
namespace {

// A Hard game of `count` moves, each the first place of the first deck that fits.
std::string GameText(int count, int32_t& score) {
    namespace rules = veltrane::rules;
    veltrane::Replay replay;
    replay.seed = 77;
    replay.difficulty = veltrane::Difficulty::Hard;
    rules::GameState game = rules::GameState::NewGame(replay.difficulty, replay.seed);
    for (int played = 0; played < count && !game.over; ++played) {
        bool moved = false;
        for (int slot = 0; slot < 3 && !moved; ++slot)
            for (int y = 0; y < game.board.side && !moved; ++y)
                for (int x = 0; x < game.board.side && !moved; ++x)
                    if (game.Apply({slot, {x, y}, 0}).Played()) {
                        replay.moves.push_back({slot, 0, x, y, 100});
                        moved = true;
                    }
    }
    score = replay.finalScore = game.score;
    const auto bytes = veltrane::EncodeReplay(replay);
    return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

TEST(ReplayVerifierTest, ChecksSideBySideOnTheServersThreadsAgree) {
    int32_t score = 0;
    const std::string text = GameText(25, score);
    ReplayVerifier verifier(ReplayLimits{100000, 30000, 100000, 4});
    std::vector<std::future<ReplayOutcome>> checks;
    for (int i = 0; i < 8; ++i) checks.push_back(std::async(std::launch::async, [&] { return verifier.Check(text); }));
    for (auto& c : checks) {
        const ReplayOutcome o = c.get();
        ASSERT_TRUE(o.ok) << o.error;
        EXPECT_EQ(o.score, score);
        EXPECT_EQ(o.moves, 25u);
        EXPECT_EQ(o.seed, 77u);
        EXPECT_EQ(o.difficulty, veltrane::Difficulty::Hard);
    }
}

TEST(ReplayVerifierTest, AReplayIsHeldToItsBytesMovesAndTime) {
    int32_t score = 0;
    const std::string text = GameText(25, score);
    struct Case {
        const char* what;
        ReplayLimits limits;
        std::string text;
        const char* error;
    };
    const Case cases[] = {
        {"too many bytes", {64, 30000, 100000, 1}, text, "larger than 64 bytes"},
        {"too many moves", {100000, 30000, 24, 1}, text, "25 moves, more than 24"},
        {"no time left", {100000, 0, 100000, 1}, text, "took longer than 0 ms"},
        {"not base64", {100000, 30000, 100000, 1}, "%%%", "not base64"},
        {"not a replay", {100000, 30000, 100000, 1}, veltrane::base64::Encode("nothing"), "too short for a replay"},
    };
    for (const Case& c : cases) {
        ReplayVerifier verifier(c.limits);
        const ReplayOutcome o = verifier.Check(c.text);
        EXPECT_FALSE(o.ok) << c.what;
        EXPECT_NE(o.error.find(c.error), std::string::npos) << c.what << ": " << o.error;
    }
}

}  // namespace
}  // namespace vs
