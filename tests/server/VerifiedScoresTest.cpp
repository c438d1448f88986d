// Leaderboard entries whose replay the server plays before it takes them, with the rules model
// inside the server: the refusals that need no game (a missing, damaged or oversized replay), a
// score above what the moves reach, and the limits a replay is held to — its moves and its bytes
// cost only its own write, never the server or the other requests.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "core/types/DailyDeal.h"
#include "core/types/GameMode.h"
#include "formats/base64/Base64.h"
#include "tests/server/FirstFitReplay.h"
#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

std::string Today() { return veltrane::DayKey(veltrane::DayOf(std::time(nullptr))); }

// A genuine replay of today's daily deal, `count` moves long.
FirstFitReplay TodaysGame(int count) {
    const auto today = veltrane::DayOf(std::time(nullptr));
    return PlayFirstFit(veltrane::kDailyDifficulty, veltrane::DailySeed(today), today, count);
}

class VerifiedScores : public ::testing::Test {
protected:
    void Start(std::vector<std::string> args) {
        server.emplace(std::move(args));
        client.emplace(server->Port());
        Reply r = client->Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
        ASSERT_EQ(r.status, 200) << r.body;
        uid = r.json()["localId"];
        token = r.json()["idToken"];
    }
    Json Entry(int score, const std::optional<std::string>& replay) const {
        Json e = {{"userID", uid}, {"scoreTime", "12/24/2026 10:00:00 AM"}, {"displayName", "Alice"}, {"score", score}};
        if (replay) e["replay"] = *replay;
        return e;
    }
    Reply PutEntry(const std::string& board, const Json& entry) {
        return client->Send("PUT", "/" + board + "/" + uid + ".json?auth=" + token, entry.dump());
    }
    std::string Daily() const { return std::string(veltrane::kDailyLeaderboard) + "/" + Today(); }

    TempDir scripts;
    std::optional<ServerProcess> server;
    std::optional<HttpClient> client;
    std::string uid, token;
};

TEST_F(VerifiedScores, TakesAnEntryOnlyUpToTheScoreItsReplayReaches) {
    std::ofstream(scripts.Path() + "/conf") << "verify_max_replay_bytes = 1024\n";
    Start({"--config", scripts.Path() + "/conf"});
    const FirstFitReplay game = TodaysGame(30);
    ASSERT_GT(game.Score(), 0) << "the game should score";
    ASSERT_LT(game.bytes.size(), 1024u);
    const std::string replay = game.Text();
    struct Case {
        const char* what;
        std::optional<std::string> replay;
        int score;
        int status;
    };
    const Case cases[] = {
        {"no replay", std::nullopt, 10, 401},
        {"not base64", "%%%not base64%%%", 10, 401},
        {"base64 with a stray bit", "Zh==", 10, 401},
        {"larger than the cap", veltrane::base64::Encode(std::string(1025, 'x')), 10, 401},
        {"not a replay", veltrane::base64::Encode("VLTR-some-replay"), 10, 401},
        {"above what the replay reaches", replay, game.Score() + 1, 401},
        {"the score the replay reaches", replay, game.Score(), 200},
    };
    for (const auto& c : cases) {
        Reply r = PutEntry(Daily(), Entry(c.score, c.replay));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status == 401) {
            EXPECT_EQ(r.json()["error"], "Permission denied") << c.what;
        }
    }
    Reply stored = client->Send("GET", "/" + Daily() + "/" + uid + "/score.json");
    EXPECT_EQ(stored.json(), Json(game.Score()));
    // A change of the score alone is judged with the stored replay.
    const std::string score = "/" + Daily() + "/" + uid + "/score.json?auth=" + token;
    EXPECT_EQ(client->Send("PUT", score, std::to_string(game.Score() + 1)).status, 401);
    EXPECT_EQ(client->Send("PUT", score, std::to_string(game.Score() - 1)).status, 200);
    // A day not yet begun, and a key that is no day, are refused however good the replay.
    EXPECT_EQ(PutEntry(std::string(veltrane::kDailyLeaderboard) + "/2999-01-01", Entry(1, replay)).status, 401);
    EXPECT_EQ(PutEntry(std::string(veltrane::kDailyLeaderboard) + "/tomorrow", Entry(1, replay)).status, 401);
    EXPECT_NE(server->Stderr().find("verify: refused"), std::string::npos);
}

TEST_F(VerifiedScores, OffForABoardTheEntriesAreTakenAsBefore) {
    Start({});  // the shipped settings: only the daily boards verify
    EXPECT_EQ(PutEntry("leaderBoardHardNew", Entry(123, std::nullopt)).status, 200);
    EXPECT_EQ(PutEntry("leaderBoardEasyNew", Entry(50, "anything at all")).status, 200);
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::nullopt)).status, 401);

    Start({"--verify-boards", "none"});
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::nullopt)).status, 200);
    // The rules still hold: a replay is a bounded text.
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::string(1000001, 'A'))).status, 401);
    EXPECT_EQ(PutEntry("leaderBoardNormalNew", Entry(7, Json(5).dump())).status, 200);
}

TEST_F(VerifiedScores, AReplayBeyondItsLimitsCostsOnlyItsOwnWrite) {
    // Settings of an older server that named a checker program still start it, and say so.
    std::ofstream(scripts.Path() + "/conf") << "verify_max_moves = 20\nthreads = 1\nverify_checker = /nowhere\n";
    Start({"--config", scripts.Path() + "/conf"});
    EXPECT_NE(server->Stderr().find("verify_checker is no longer used"), std::string::npos);
    const FirstFitReplay longer = TodaysGame(30);
    ASSERT_GT(longer.replay.moves.size(), 20u);
    FirstFitReplay damaged = TodaysGame(20);
    for (size_t i = damaged.bytes.size() / 2; i < damaged.bytes.size(); ++i) damaged.bytes[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::string replay;
        const char* why;
    };
    const Case cases[] = {
        {"more moves than allowed", longer.Text(), "more than 20"},
        {"damaged moves", damaged.Text(), "verify: refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PutEntry(Daily(), Entry(10, c.replay)).status, 401) << c.what;
        EXPECT_NE(server->Stderr().find(c.why), std::string::npos) << c.what << ": " << server->Stderr();
    }
    EXPECT_TRUE(server->Running());
    EXPECT_EQ(client->Send("GET", "/" + Daily() + ".json").status, 200);
    const FirstFitReplay fits = TodaysGame(20);
    EXPECT_EQ(PutEntry(Daily(), Entry(fits.Score(), fits.Text())).status, 200) << "the next genuine one is taken";
}

}  // namespace
}  // namespace vstest
