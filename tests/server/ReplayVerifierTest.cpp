// The server's replay checks in its own process: the same replay checked on several threads at
// once, and the limits a replay is held to (bytes, moves, time).
#include <gtest/gtest.h>

#include <future>
#include <vector>

#include "formats/base64/Base64.h"
#include "server/verify/ReplayVerifier.h"
#include "tests/server/FirstFitReplay.h"

namespace vs {
namespace {

using vstest::FirstFitReplay;

// A Hard game of `count` moves.
std::string GameText(int count, int32_t& score) {
    const FirstFitReplay game = vstest::PlayFirstFit(veltrane::Difficulty::Hard, 77, std::nullopt, count);
    score = game.Score();
    return game.Text();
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
