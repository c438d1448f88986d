// Leaderboard entries whose replay the server plays before it takes them, with the rules model
// inside the server: the refusals that need no game (a missing, damaged or oversized replay), a
// score above what the moves reach, and the limits a replay is held to — its moves and its bytes
// cost only its own write, never the server or the other requests.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <future>
#include <thread>

#include "core/replay/ReplayCodec.h"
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
    /// The entry and its replay beside the board: one write at the root.
    std::string BothAtTheRoot(const std::string& board, Json entry) const {
        Json both = {{std::string(veltrane::kLeaderboardReplays) + "/" + board + "/" + uid, entry["replay"]}};
        entry.erase("replay");
        both[board + "/" + uid] = entry;
        return both.dump();
    }
    Reply PutEntry(const std::string& board, const Json& entry) {
        if (!entry.contains("replay"))
            return client->Send("PUT", "/" + board + "/" + uid + ".json?auth=" + token, entry.dump());
        return client->Send("PATCH", "/.json?auth=" + token, BothAtTheRoot(board, entry));
    }
    std::string Daily() const { return std::string(veltrane::kDailyLeaderboard) + "/" + Today(); }
    // Today's deal with no move, this account's: what the stand-in checker is shown.
    std::string OwnReplay() const {
        veltrane::Replay r;
        r.difficulty = veltrane::Difficulty::Normal;
        r.daily = veltrane::DayOf(std::time(nullptr));
        r.seed = veltrane::DailySeed(*r.daily);
        r.binding = veltrane::ReplayBinding{uid, std::int64_t(std::time(nullptr)) * 1000, 0, {}};
        const auto bytes = veltrane::EncodeReplay(r);
        return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    /// The game bound to this account, as the game records it: begun ten minutes ago.
    void Bind(FirstFitReplay& game) const {
        game.replay.binding = veltrane::ReplayBinding{uid, (std::int64_t(std::time(nullptr)) - 600) * 1000, 0, {}};
        game.bytes = veltrane::EncodeReplay(game.replay);
    }
    std::string Mine(FirstFitReplay game) const {
        Bind(game);
        return game.Text();
    }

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
    const std::string replay = Mine(game);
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

TEST_F(VerifiedScores, EveryBoardVerifiesUnlessTheOperatorSaysOtherwise) {
    Start({});  // the shipped settings
    for (const char* board : {"leaderBoardEasyNew", "leaderBoardNormalNew", "leaderBoardHardNew"})
        EXPECT_EQ(PutEntry(board, Entry(1000000000, std::nullopt)).status, 401) << board;
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::nullopt)).status, 401);

    Start({"--verify-boards", "leaderBoardDaily"});
    EXPECT_EQ(PutEntry("leaderBoardHardNew", Entry(123, std::nullopt)).status, 200);
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::nullopt)).status, 401);

    Start({"--verify-boards", "none"});
    EXPECT_EQ(PutEntry(Daily(), Entry(123, std::nullopt)).status, 200);
}

TEST_F(VerifiedScores, ReplaysStayOutOfTheBoardsAnswers) {
    std::ofstream(scripts.Path() + "/conf")
        << "verify_boards = none\nmax_answer_bytes = 1048576\naccount_quota_bytes = 0\n";
    Start({"--config", scripts.Path() + "/conf"});
    // Five accounts at the top, each with a replay as large as the rules let one be.
    const std::string huge(800000, 'A');
    std::vector<std::string> players;
    for (int i = 0; i < 5; ++i) {
        Reply r = client->Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
        uid = r.json()["localId"];
        token = r.json()["idToken"];
        players.push_back(uid);
        ASSERT_EQ(PutEntry("leaderBoardEasyNew", Entry(1000 + i, huge)).status, 200);
    }
    // The game's read of the top 100 (its cap is 4 MiB) costs only the entries.
    Reply top = client->Send("GET", "/leaderBoardEasyNew.json?orderBy=%22score%22&limitToLast=100");
    ASSERT_EQ(top.status, 200) << top.body;
    EXPECT_EQ(top.json().size(), 5u);
    EXPECT_LT(top.body.size(), 4096u) << "five entries, not five replays";
    // A replay is read one at a time, never a board of them.
    EXPECT_EQ(client->Send("GET", "/leaderBoardReplays/leaderBoardEasyNew/" + players[0] + ".json").json(), Json(huge));
    EXPECT_EQ(client->Send("GET", "/leaderBoardReplays/leaderBoardEasyNew.json").status, 401);
    EXPECT_EQ(client->Send("GET", "/leaderBoardReplays.json").status, 401);
    // No entry carries a replay of its own.
    EXPECT_EQ(client->Send("PUT", "/leaderBoardEasyNew/" + uid + "/replay.json?auth=" + token, "\"AAAA\"").status, 401);

    // One read builds at most max_answer_bytes of an answer: a larger one is refused, a part of
    // it answered.
    for (int i = 0; i < 40; ++i)
        ASSERT_EQ(client
                      ->Send("PUT", "/users/" + uid + "/n" + std::to_string(i) + ".json?auth=" + token,
                             Json(std::string(30000, 'x')).dump())
                      .status,
                  200);
    Reply whole = client->Send("GET", "/users/" + uid + ".json?auth=" + token);
    EXPECT_EQ(whole.status, 400);
    EXPECT_EQ(whole.json()["error"],
              "Data requested exceeds the maximum size that can be accessed with a single request.");
    EXPECT_EQ(
        client->Send("GET", "/users/" + uid + ".json?auth=" + token + "&orderBy=%22$key%22&limitToFirst=5").status,
        200);
    EXPECT_EQ(client->Send("GET", "/users/" + uid + ".json?auth=" + token + "&shallow=true").status, 200);
}

TEST_F(VerifiedScores, AReplayBeyondItsLimitsCostsOnlyItsOwnWrite) {
    // Settings of an older server that named a checker program still start it, and say so.
    std::ofstream(scripts.Path() + "/conf") << "verify_max_moves = 20\nthreads = 1\nverify_checker = /nowhere\n";
    Start({"--config", scripts.Path() + "/conf"});
    EXPECT_NE(server->Stderr().find("verify_checker is no longer used"), std::string::npos);
    const FirstFitReplay longer = TodaysGame(30);
    ASSERT_GT(longer.replay.moves.size(), 20u);
    FirstFitReplay damaged = TodaysGame(20);
    Bind(damaged);
    for (size_t i = damaged.bytes.size() / 2; i < damaged.bytes.size(); ++i) damaged.bytes[i] ^= 0x5A;
    struct Case {
        const char* what;
        std::string replay;
        const char* why;
    };
    const Case cases[] = {
        {"more moves than allowed", Mine(longer), "more than 20"},
        {"damaged moves", damaged.Text(), "verify: refused"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PutEntry(Daily(), Entry(10, c.replay)).status, 401) << c.what;
        EXPECT_NE(server->Stderr().find(c.why), std::string::npos) << c.what << ": " << server->Stderr();
    }
    EXPECT_TRUE(server->Running());
    EXPECT_EQ(client->Send("GET", "/" + Daily() + ".json").status, 200);
    const FirstFitReplay fits = TodaysGame(20);
    EXPECT_EQ(PutEntry(Daily(), Entry(fits.Score(), Mine(fits))).status, 200) << "the next genuine one is taken";
}

TEST_F(VerifiedScores, ABoardNamedWithAnEscapeIsVerifiedLikeThePlainName) {
    Start({});
    const FirstFitReplay game = TodaysGame(30);
    ASSERT_GT(game.Score(), 0);
    // The board named plainly, and with escapes that only the parse turns into its names.
    auto escape = [](std::string body) {
        for (const auto& [name, spelled] : {std::pair{"leaderBoardDaily", "leaderBoard\\u0044aily"},
                                            std::pair{"leaderBoardReplays", "leaderBoard\\u0052eplays"}})
            for (auto at = body.find(name); at != std::string::npos; at = body.find(name))
                body.replace(at, std::string_view(name).size(), spelled);
        return body;
    };
    for (const bool escaped : {false, true}) {
        const std::string above = BothAtTheRoot(Daily(), Entry(game.Score() + 1, Mine(game)));
        const std::string reached = BothAtTheRoot(Daily(), Entry(game.Score(), Mine(game)));
        if (escaped) {
            ASSERT_EQ(escape(above).find("leaderBoardDaily"), std::string::npos);
        }
        EXPECT_EQ(client->Send("PATCH", "/.json?auth=" + token, escaped ? escape(above) : above).status, 401)
            << "escaped: " << escaped;
        if (!escaped) {
            EXPECT_EQ(client->Send("PATCH", "/.json?auth=" + token, reached).status, 200);
        }
    }
    EXPECT_NE(server->Stderr().find("verify: refused"), std::string::npos);
}

TEST_F(VerifiedScores, OneAccountsFloodOfVerificationsHoldsUpNoOtherPlayer) {
    std::ofstream(scripts.Path() + "/conf") << "writes_per_second = 0\n";
    Start({"--config", scripts.Path() + "/conf"});
    // The flooding account: writes of four entries, each with a long replay of its own.
    auto longReplay = [&](int which) {
        FirstFitReplay game =
            PlayFirstFit(veltrane::Difficulty::Normal, static_cast<uint64_t>(which), std::nullopt, 400);
        return Mine(game);
    };
    Json flood = Json::object();
    int which = 0;
    for (const std::string& board :
         std::vector<std::string>{"leaderBoardEasyNew", "leaderBoardNormalNew", "leaderBoardHardNew", Daily()}) {
        flood[board + "/" + uid] = Entry(1000000, std::nullopt);
        flood[std::string(veltrane::kLeaderboardReplays) + "/" + board + "/" + uid] = longReplay(++which);
    }
    std::atomic<bool> stop{false};
    std::vector<std::future<void>> flooders;
    for (int i = 0; i < 6; ++i)
        flooders.push_back(std::async(std::launch::async, [&] {
            HttpClient mine(server->Port());
            while (!stop) mine.Send("PATCH", "/.json?auth=" + token, flood.dump());
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Another player's genuine daily entry, meanwhile.
    Reply r = client->Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
    uid = r.json()["localId"];
    token = r.json()["idToken"];
    const FirstFitReplay game = TodaysGame(30);
    const auto started = std::chrono::steady_clock::now();
    Reply taken = PutEntry(Daily(), Entry(game.Score(), Mine(game)));
    const auto took = std::chrono::steady_clock::now() - started;
    stop = true;
    for (auto& f : flooders) f.get();
    EXPECT_EQ(taken.status, 200) << taken.body;
    EXPECT_LT(took, std::chrono::seconds(3));
}

}  // namespace
}  // namespace vstest
