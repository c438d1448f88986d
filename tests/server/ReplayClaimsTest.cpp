// What a replay claims besides its moves: whose game it is, and that every turned drop was paid
// for from the rotations it began with and the videos watched on the way.
#include <gtest/gtest.h>

#include "core/replay/ReplayCodec.h"
#include "formats/base64/Base64.h"
#include "server/verify/ReplayClaims.h"

namespace vs {
namespace {

using veltrane::Replay;
using veltrane::ReplayBinding;
using veltrane::ReplayMove;

constexpr std::int64_t kNow = 1798000000000;  // ms

// Moves of 20 s each; `turned` says which are turned.
Replay Game(const std::string& turned, int rotations, std::vector<veltrane::ReplayVideo> videos = {}) {
    Replay r;
    r.seed = 77;
    r.difficulty = veltrane::Difficulty::Easy;
    for (std::size_t i = 0; i < turned.size(); ++i)
        r.moves.push_back(ReplayMove{0, turned[i] == 't' ? 1 : 0, 1, 1, 20000});
    r.binding = ReplayBinding{"ann", kNow - 3600000, rotations, std::move(videos)};
    return r;
}

std::string Text(const Replay& r) {
    const auto bytes = veltrane::EncodeReplay(r);
    return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ClaimLimits Limits() { return ClaimLimits{veltrane::kMaxReplayBytes, false, 30, 2}; }

TEST(ReplayClaims, EveryTurnedDropIsPaidFor) {
    struct Case {
        const char* what;
        Replay replay;
        const char* refusal;  // none: taken
    } cases[] = {
        {"no turn, no rotation", Game("...", 0), nullptr},
        {"a turn with none left", Game(".t.", 0), "move 2 turns a piece with no rotation left"},
        {"three decks turned on the last rotation", Game("ttt", 1), nullptr},
        {"a fourth turn in the next deal", Game("tttt", 1), "move 4 turns"},
        {"a video before the turn pays for it", Game(".t", 0, {{1, 20000}}), nullptr},
        {"a video after the turn does not", Game("t.", 0, {{1, 20000}}), "move 1 turns"},
        {"a turn in the next deal after the last rotation", Game("t..t", 1), "move 4 turns"},
        {"the start's rotations beyond the bound", Game("", 31), "claims 31 rotations at its start"},
        {"a video outside its moves' time", Game("..t", 0, {{2, 70000}}), "video 1 lies outside"},
        {"two videos in twenty seconds of play", Game(".tttttt", 0, {{1, 20000}, {1, 20000}}),
         "claims 2 videos in 20 s"},
        {"two videos thirty seconds apart", Game("..tttttt", 0, {{1, 20000}, {2, 40000}}), nullptr},
    };
    for (const Case& c : cases) {
        const auto why = CheckRotations(c.replay, Limits());
        if (!c.refusal) {
            EXPECT_FALSE(why) << c.what << ": " << *why;
        } else {
            ASSERT_TRUE(why) << c.what;
            EXPECT_NE(why->find(c.refusal), std::string::npos) << c.what << ": " << *why;
        }
    }
}

TEST(ReplayClaims, AReplayStandsOnlyForItsOwnPlayer) {
    ReplayClaims claims;
    EXPECT_FALSE(CheckClaims(Text(Game(".t", 1)), "ann", kNow, Limits(), claims));
    EXPECT_TRUE(claims.bound);
    const std::string print = claims.print;

    EXPECT_EQ(CheckClaims(Text(Game(".t", 1)), "bob", kNow, Limits(), claims),
              "its replay is the game of another account");
    // The same game re-bound to another player is still the same game.
    Replay rebound = Game(".t", 1);
    rebound.binding->player = "bob";
    rebound.finalScore = 99;
    EXPECT_FALSE(CheckClaims(Text(rebound), "bob", kNow, Limits(), claims));
    EXPECT_EQ(claims.print, print);
    Replay another = Game(".t", 1);
    another.moves[0].x = 2;
    EXPECT_FALSE(CheckClaims(Text(another), "ann", kNow, Limits(), claims));
    EXPECT_NE(claims.print, print);

    Replay future = Game("..", 0);
    future.binding->startedMs = kNow + 3600000;
    EXPECT_NE(CheckClaims(Text(future), "ann", kNow, Limits(), claims)->find("begins in the future"),
              std::string::npos);
    Replay tooLong = Game(std::string(400, '.'), 0);  // 8000 s of play in an hour
    EXPECT_NE(CheckClaims(Text(tooLong), "ann", kNow, Limits(), claims)->find("s of play since a start"),
              std::string::npos);
    EXPECT_NE(CheckClaims("%%%", "ann", kNow, Limits(), claims)->find("not base64"), std::string::npos);

    // A replay written before the game recorded whose it is: the operator's choice.
    Replay old = Game("..", 0);
    old.binding.reset();
    EXPECT_NE(CheckClaims(Text(old), "ann", kNow, Limits(), claims)->find("does not say whose"), std::string::npos);
    ClaimLimits lenient = Limits();
    lenient.acceptUnbound = true;
    EXPECT_FALSE(CheckClaims(Text(old), "ann", kNow, lenient, claims));
    EXPECT_FALSE(claims.bound);
}

}  // namespace
}  // namespace vs
