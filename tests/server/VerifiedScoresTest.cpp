// Leaderboard entries whose replay the server plays before it takes them: the refusals that need
// no game (a missing, damaged or oversized replay), and the checker process held to its limits —
// one that hangs or crashes costs its own write, never the server or the other requests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <fstream>
#include <future>

#include "core/replay/ReplayCodec.h"
#include "core/types/DailyDeal.h"
#include "formats/base64/Base64.h"
#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

using Clock = std::chrono::steady_clock;

std::string Today() { return veltrane::DayKey(veltrane::DayOf(std::time(nullptr))); }

// A stand-in for the checker: a shell script run in its place.
std::string WriteChecker(const TempDir& dir, const std::string& name, const std::string& body) {
    const std::string file = dir.Path() + "/" + name;
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    ::chmod(file.c_str(), 0755);
    return file;
}

// A checker that finds every replay to be today's daily deal reaching 1000.
std::string Approving(const TempDir& dir) {
    const auto today = veltrane::DayOf(std::time(nullptr));
    return WriteChecker(dir, "approve",
                        "cat > /dev/null\necho '{\"ok\":true,\"difficulty\":\"Normal\",\"seed\":\"" +
                            std::to_string(veltrane::DailySeed(today)) + "\",\"day\":\"" + veltrane::DayKey(today) +
                            "\",\"score\":1000,\"moves\":40}'");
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

    TempDir scripts;
    std::optional<ServerProcess> server;
    std::optional<HttpClient> client;
    std::string uid, token;
};

TEST_F(VerifiedScores, RefusesEntriesWithoutAPlayableReplayBeforeAnyCheckerRuns) {
    // The checker approves all: each refusal below is the server's own.
    std::ofstream(scripts.Path() + "/conf")
        << "verify_checker = " << Approving(scripts) << "\nverify_max_replay_bytes = 1024\n";
    Start({"--config", scripts.Path() + "/conf"});
    const std::string replay = OwnReplay();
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
        {"above what the replay reaches", replay, 1001, 401},
        {"a genuine one", replay, 1000, 200},
    };
    for (const auto& c : cases) {
        Reply r = PutEntry(Daily(), Entry(c.score, c.replay));
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        if (c.status == 401) {
            EXPECT_EQ(r.json()["error"], "Permission denied") << c.what;
        }
    }
    Reply stored = client->Send("GET", "/" + Daily() + "/" + uid + "/score.json");
    EXPECT_EQ(stored.json(), Json(1000));
    // A change of the score alone is judged with the stored replay.
    EXPECT_EQ(client->Send("PUT", "/" + Daily() + "/" + uid + "/score.json?auth=" + token, "1001").status, 401);
    EXPECT_EQ(client->Send("PUT", "/" + Daily() + "/" + uid + "/score.json?auth=" + token, "999").status, 200);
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
    std::ofstream(scripts.Path() + "/conf") << "verify_boards = none\nmax_answer_bytes = 1048576\n";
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

TEST_F(VerifiedScores, AHangingCheckerIsStoppedAndHoldsUpNoOtherRequest) {
    std::ofstream(scripts.Path() + "/conf") << "verify_checker = " << WriteChecker(scripts, "hang", "exec sleep 60")
                                            << "\nverify_timeout_ms = 1500\nthreads = 1\n";
    Start({"--config", scripts.Path() + "/conf"});
    // The board named plainly, and with an escape that only the parse turns into its name.
    std::string escaped = BothAtTheRoot(Daily(), Entry(10, OwnReplay()));
    for (const auto& [name, spelled] : {std::pair{"leaderBoardDaily", "leaderBoard\\u0044aily"},
                                        std::pair{"leaderBoardReplays", "leaderBoard\\u0052eplays"}})
        for (auto at = escaped.find(name); at != std::string::npos; at = escaped.find(name))
            escaped.replace(at, std::string_view(name).size(), spelled);
    ASSERT_EQ(escaped.find("leaderBoardDaily"), std::string::npos);
    for (const std::string& body : {BothAtTheRoot(Daily(), Entry(10, OwnReplay())), escaped}) {
        const auto started = Clock::now();
        auto slow = std::async(std::launch::async, [&] {
            HttpClient other(server->Port());
            return other.Send("PATCH", "/.json?auth=" + token, body);
        });
        // While the replay is being played, the one request thread answers others at once.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        Reply read = client->Send("GET", "/leaderBoardHardNew.json");
        EXPECT_EQ(read.status, 200);
        EXPECT_LT(Clock::now() - started, std::chrono::milliseconds(1200)) << body.substr(0, 40);
        Reply refused = slow.get();
        EXPECT_EQ(refused.status, 401) << refused.body;
        EXPECT_LT(Clock::now() - started, std::chrono::seconds(10));
    }
    EXPECT_NE(server->Stderr().find("took longer than 1500 ms"), std::string::npos) << server->Stderr();
}

TEST_F(VerifiedScores, OneAccountsFloodOfVerificationsHoldsUpNoOtherPlayer) {
    // A checker that takes two seconds over a long replay and approves everything.
    const auto today = veltrane::DayOf(std::time(nullptr));
    const std::string approve = "{\"ok\":true,\"difficulty\":\"Normal\",\"seed\":\"" +
                                std::to_string(veltrane::DailySeed(today)) + "\",\"day\":\"" + veltrane::DayKey(today) +
                                "\",\"score\":1000,\"moves\":40}";
    std::ofstream(scripts.Path() + "/conf")
        << "verify_checker = "
        << WriteChecker(scripts, "slow", "n=$(wc -c)\n[ \"$n\" -gt 2000 ] && sleep 2\necho '" + approve + "'") << "\n";
    Start({"--config", scripts.Path() + "/conf"});
    // The flooding account: writes of four entries, each with a long replay of its own.
    auto longReplay = [&](int which) {
        veltrane::Replay r;
        r.seed = static_cast<uint64_t>(which);
        for (int i = 0; i < 1000; ++i) r.moves.push_back({0, 0, 1, 1, 0});
        r.binding = veltrane::ReplayBinding{uid, std::int64_t(std::time(nullptr)) * 1000, 0, {}};
        const auto bytes = veltrane::EncodeReplay(r);
        return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    Json flood = Json::object();
    int which = 0;
    for (const std::string& board :
         std::vector<std::string>{"leaderBoardEasyNew", "leaderBoardNormalNew", "leaderBoardHardNew", Daily()}) {
        flood[board + "/" + uid] = Entry(1000, std::nullopt);
        flood[std::string(veltrane::kLeaderboardReplays) + "/" + board + "/" + uid] = longReplay(++which);
    }
    std::atomic<bool> stop{false};
    std::atomic<int> refusedAtOnce{0};
    std::vector<std::future<void>> flooders;
    for (int i = 0; i < 6; ++i)
        flooders.push_back(std::async(std::launch::async, [&] {
            HttpClient mine(server->Port());
            while (!stop)
                if (mine.Send("PATCH", "/.json?auth=" + token, flood.dump()).status == 429) ++refusedAtOnce;
        }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    // Another player's genuine daily entry, meanwhile.
    Reply r = client->Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
    uid = r.json()["localId"];
    token = r.json()["idToken"];
    const auto started = Clock::now();
    Reply taken = PutEntry(Daily(), Entry(1000, OwnReplay()));
    const auto took = Clock::now() - started;
    stop = true;
    for (auto& f : flooders) f.get();
    EXPECT_EQ(taken.status, 200) << taken.body;
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_GT(refusedAtOnce.load(), 0);
}

TEST_F(VerifiedScores, ACrashingCheckerCostsOnlyItsOwnWrite) {
    std::ofstream(scripts.Path() + "/conf")
        << "verify_checker = " << WriteChecker(scripts, "crash", "cat > /dev/null\nkill -SEGV $$");
    Start({"--config", scripts.Path() + "/conf"});
    EXPECT_EQ(PutEntry(Daily(), Entry(10, OwnReplay())).status, 401);
    EXPECT_EQ(client->Send("GET", "/" + Daily() + ".json").status, 200);
    EXPECT_TRUE(server->Running());
    EXPECT_NE(server->Stderr().find("signal"), std::string::npos) << server->Stderr();
}

}  // namespace
}  // namespace vstest
