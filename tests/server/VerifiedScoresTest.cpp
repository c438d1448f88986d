// Leaderboard entries whose replay the server plays before it takes them, with the rules model
// inside the server: the refusals that need no game (a missing, damaged or oversized replay), a
// score above what the moves reach, and the limits a replay is held to — its moves and its bytes
// cost only its own write, never the server or the other requests.
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "core/replay/ReplayCodec.h"
#include "core/rules/GameState.h"
#include "core/types/DailyDeal.h"
#include "core/types/GameMode.h"
#include "formats/base64/Base64.h"
#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

std::string Today() { return veltrane::DayKey(veltrane::DayOf(std::time(nullptr))); }

struct Upload {
    std::vector<uint8_t> bytes;
    int32_t score = 0;
    size_t moves = 0;
    std::string Text() const {
        return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

// Today's daily deal played by the rules model for `count` moves, each the first free place of
// the first deck that holds a piece: a genuine replay of a game that scored.
Upload TodaysGame(int count) {
    namespace rules = veltrane::rules;
    const auto today = veltrane::DayOf(std::time(nullptr));
    veltrane::Replay replay;
    replay.seed = veltrane::DailySeed(today);
    replay.difficulty = veltrane::kDailyDifficulty;
    replay.daily = today;
    rules::GameState game = rules::GameState::NewGame(replay.difficulty, replay.seed);
    for (int played = 0; played < count && !game.over; ++played) {
        bool moved = false;
        for (int slot = 0; slot < 3 && !moved; ++slot)
            for (int y = 0; y < game.board.side && !moved; ++y)
                for (int x = 0; x < game.board.side && !moved; ++x)
                    if (game.Apply({slot, {x, y}, 0}).Played()) {
                        replay.moves.push_back({slot, 0, x, y, 500});
                        moved = true;
                    }
    }
    replay.finalScore = game.score;
    return {veltrane::EncodeReplay(replay), game.score, replay.moves.size()};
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
    const Upload game = TodaysGame(30);
    ASSERT_GT(game.score, 0) << "the game should score";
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
        {"above what the replay reaches", replay, game.score + 1, 401},
        {"the score the replay reaches", replay, game.score, 200},
    };
    for (const auto& c : cases) {
        Reply r = PutEntry(Daily(), Entry(c.score, c.replay));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status == 401) {
            EXPECT_EQ(r.json()["error"], "Permission denied") << c.what;
        }
    }
    Reply stored = client->Send("GET", "/" + Daily() + "/" + uid + "/score.json");
    EXPECT_EQ(stored.json(), Json(game.score));
    // A change of the score alone is judged with the stored replay.
    const std::string score = "/" + Daily() + "/" + uid + "/score.json?auth=" + token;
    EXPECT_EQ(client->Send("PUT", score, std::to_string(game.score + 1)).status, 401);
    EXPECT_EQ(client->Send("PUT", score, std::to_string(game.score - 1)).status, 200);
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
    std::ofstream(scripts.Path() + "/conf") << "verify_max_moves = 20\nthreads = 1\n";
    Start({"--config", scripts.Path() + "/conf"});
    const Upload longer = TodaysGame(30);
    ASSERT_GT(longer.moves, 20u);
    Upload damaged = TodaysGame(20);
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
    const Upload fits = TodaysGame(20);
    EXPECT_EQ(PutEntry(Daily(), Entry(fits.score, fits.Text())).status, 200) << "the next genuine one is taken";
}

}  // namespace
}  // namespace vstest
