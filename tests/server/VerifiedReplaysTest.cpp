// The server against games the game itself recorded: a genuine replay is taken on its board, a
// tampered one is refused, and the game's own upload of a new best passes verification.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayCodec.h"
#include "core/replay/ReplayFiles.h"
#include "formats/base64/Base64.h"
#include "presentation/gameover/GameOverManager.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/rest/RestSettings.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "tests/server/ServerProcess.h"
#include "tests/support/LoggedErrors.h"
#include "tools/sim/SimGame.h"

namespace vstest {
namespace {

using namespace veltrane;

// Read once at start-up, so the recorded daily game and the board path built later agree even if
// midnight passes during the run.
const CalendarDay kToday = DayOf(std::time(nullptr));

struct Recorded {
    Replay replay;
    std::string file;  // its name in the folder
};

/// A whole game of random moves, recorded by the game into `dir`: unturned, or with one video
/// watched at the start, turned while rotations are left.
Recorded PlayToTheEnd(const std::string& dir, Difficulty d, uint64_t seed, std::optional<CalendarDay> daily = {},
                      bool video = false) {
    {
        sim::SimGame game({dir, seed}, d);
        GameHolder::Instance(game.World())->daily = daily;
        game.Open();
        if (video) DealManager::Instance(game.World())->RotationCountChanged(DealManager::kRotationsPerVideo);
        rt::Random pick(seed);
        while (!game.Over()) {
            const auto choices = game.ValidMoves(DealManager::Instance(game.World())->rotationLeft > 0);
            if (choices.empty()) break;
            game.Play(choices[static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())))]);
        }
        game.FinishGameOver();
    }
    const rt::DataFolder data(dir);
    const auto names = ListReplays(data);
    if (names.empty()) return {};
    ReplayDecodeResult read = ReadReplay(data, names.front());
    return {read ? *read.replay : Replay{}, names.front()};
}

/// Steps the world until `done`, waiting for the network in real time.
template <class Done>
bool WaitFor(rt::TestWorld& tw, Done done, double seconds = 20) {
    // The deadline uses the real clock because replies come from another process, however far the
    // world's own steps have advanced.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && std::chrono::steady_clock::now() < until) {
        tw.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Asked once more after the loop, so a condition met by the last step still counts.
    return done();
}

std::string Text(const Replay& r) {
    const auto bytes = EncodeReplay(r);
    // The encoded replay is binary, so it is turned into Base64 to travel inside a JSON string.
    return base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

class VerifiedReplays : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        rt::Log::SetQuiet(true);
        // Each test runs in a process of its own: every folder is its own too.
        TempDir a, b, c;
        easy = new Recorded(PlayToTheEnd(a.Path(), Difficulty::Easy, 11));
        daily = new Recorded(PlayToTheEnd(b.Path(), Difficulty::Normal, 12, kToday));
        const std::time_t yesterdayTime = std::time(nullptr) - 86400;
        yesterday = new Recorded(PlayToTheEnd(c.Path(), Difficulty::Normal, 13, DayOf(yesterdayTime)));
    }
    static void TearDownTestSuite() {
        delete easy;
        delete daily;
        delete yesterday;
    }
    VerifiedReplays()
        : server({"--verify-boards", "leaderBoardDaily,leaderBoardEasyNew,leaderBoardNormalNew"}),
          client(server.Port()) {
        Reply r = client.Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
        uid = r.json()["localId"];
        token = r.json()["idToken"];
    }
    /// The replay as the game uploads it for this account. The simulator plays faster than the
    /// clock, so the game is dated back by the time it was played.
    std::string Own(Replay r, const std::string& player = {}) const {
        uint64_t played = 0;
        for (const auto& m : r.moves) played += m.millis;
        r.binding->player = player.empty() ? uid : player;
        r.binding->startedMs = static_cast<int64_t>(std::time(nullptr)) * 1000 - static_cast<int64_t>(played) - 1000;
        return Text(r);
    }
    /// The entry and its replay beside the board, in one write, as `player` (default: this account).
    int Put(const std::string& board, int64_t score, const std::string& replay, const std::string& player = {},
            const std::string& playerToken = {}) {
        const std::string who = player.empty() ? uid : player;
        const Json both = {{board + "/" + who, {{"userID", who}, {"displayName", "Ann"}, {"score", score}}},
                           {std::string(kLeaderboardReplays) + "/" + board + "/" + who, replay}};
        return client.Send("PATCH", "/.json?auth=" + (player.empty() ? token : playerToken), both.dump()).status;
    }
    static std::string TodaysBoard() { return std::string(kDailyLeaderboard) + "/" + DayKey(kToday); }

    static Recorded* easy;
    static Recorded* daily;
    static Recorded* yesterday;
    // Declared before client on purpose: the client needs the server's port when it is built, and
    // it is destroyed before the server is stopped.
    ServerProcess server;
    HttpClient client;
    std::string uid, token;
};
Recorded* VerifiedReplays::easy = nullptr;
Recorded* VerifiedReplays::daily = nullptr;
Recorded* VerifiedReplays::yesterday = nullptr;

TEST_F(VerifiedReplays, AGenuineReplayIsTakenOnItsBoard) {
    ASSERT_GT(easy->replay.moves.size(), 5u);
    ASSERT_GT(easy->replay.finalScore, 0);
    ASSERT_EQ(daily->replay.daily, kToday);
    const std::string dailyText = Own(daily->replay);
    EXPECT_EQ(Put("leaderBoardEasyNew", easy->replay.finalScore, Own(easy->replay)), 200) << server.Stderr();
    EXPECT_EQ(Put(TodaysBoard(), daily->replay.finalScore, dailyText), 200) << server.Stderr();
    // A lower claim than the moves reach stands too: the replay proves at least that much.
    EXPECT_EQ(Put("leaderBoardEasyNew", easy->replay.finalScore - 1, Own(easy->replay)), 200);
    const Reply stored = client.Send("GET", "/leaderBoardReplays/" + TodaysBoard() + "/" + uid + ".json?auth=" + token);
    EXPECT_EQ(stored.json(), Json(dailyText));
}

TEST_F(VerifiedReplays, ATamperedReplayIsRefused) {
    Replay changedMove = easy->replay;
    changedMove.moves[1].x = (changedMove.moves[1].x + 3) % 8;
    Replay cutShort = easy->replay;
    cutShort.moves.resize(cutShort.moves.size() / 2);
    Replay otherDifficulty = easy->replay;
    otherDifficulty.difficulty = Difficulty::Normal;
    Replay notDaily = daily->replay;
    notDaily.daily.reset();
    struct Case {
        const char* what;
        std::string board;
        int64_t score;
        std::string replay;
    };
    const Case cases[] = {
        {"score raised", "leaderBoardEasyNew", easy->replay.finalScore + 1, Own(easy->replay)},
        {"a move changed", "leaderBoardEasyNew", easy->replay.finalScore, Own(changedMove)},
        {"the moves cut short", "leaderBoardEasyNew", easy->replay.finalScore, Own(cutShort)},
        {"on another difficulty's board", "leaderBoardNormalNew", easy->replay.finalScore, Own(easy->replay)},
        {"relabelled as another difficulty", "leaderBoardNormalNew", easy->replay.finalScore, Own(otherDifficulty)},
        {"yesterday's deal on today's board", TodaysBoard(), yesterday->replay.finalScore, Own(yesterday->replay)},
        {"today's deal on yesterday's board", std::string(kDailyLeaderboard) + "/" + DayKey(*yesterday->replay.daily),
         daily->replay.finalScore, Own(daily->replay)},
        {"today's decks without the day", TodaysBoard(), daily->replay.finalScore, Own(notDaily)},
        {"an ordinary game on the daily board", TodaysBoard(), easy->replay.finalScore, Own(easy->replay)},
        {"garbage", TodaysBoard(), 1, base64::Encode("VLTRPLAY garbage")},
    };
    for (const auto& c : cases) EXPECT_EQ(Put(c.board, c.score, c.replay), 401) << c.what;
    EXPECT_EQ(client.Send("GET", "/leaderBoardEasyNew/" + uid + ".json").json(), Json(nullptr));
    EXPECT_EQ(client.Send("GET", "/" + TodaysBoard() + "/" + uid + ".json").json(), Json(nullptr));
}

TEST_F(VerifiedReplays, AStolenReplayAndFreeTurnsAreRefused) {
    TempDir dir;
    const Recorded turned = PlayToTheEnd(dir.Path(), Difficulty::Easy, 31, {}, true);
    ASSERT_EQ(turned.replay.binding->videos.size(), 1u);
    size_t turns = 0;
    for (const auto& m : turned.replay.moves) turns += m.turns != 0;
    ASSERT_GE(turns, 2u) << "the game spends the video's rotations";
    Replay freeTurns = turned.replay;
    freeTurns.binding->videos.clear();
    Replay moreAtTheStart = freeTurns;
    moreAtTheStart.binding->rotations = 1000;

    Reply r = client.Send("POST", "/v1/accounts:signUp?key=k", R"({"returnSecureToken":true})");
    const std::string thief = r.json()["localId"], thiefToken = r.json()["idToken"];
    auto steal = [&](const std::string& board, int64_t score, const std::string& replay) {
        return Put(board, score, replay, thief, thiefToken);
    };

    // The genuine games stand, the turned one paid for by its video.
    const std::string taken = Own(daily->replay);
    ASSERT_EQ(Put(TodaysBoard(), daily->replay.finalScore, taken), 200) << server.Stderr();
    EXPECT_EQ(Put("leaderBoardEasyNew", turned.replay.finalScore, Own(turned.replay)), 200) << server.Stderr();

    // Read off the public board and posted by another account, as it is or bound to the thief.
    EXPECT_EQ(steal(TodaysBoard(), daily->replay.finalScore, taken), 401);
    EXPECT_EQ(steal(TodaysBoard(), daily->replay.finalScore, Own(daily->replay, thief)), 401);
    EXPECT_NE(server.Stderr().find("another account's entry"), std::string::npos) << server.Stderr();
    // Turns no video paid for, or rotations beyond what a game may begin with.
    EXPECT_EQ(Put("leaderBoardEasyNew", turned.replay.finalScore, Own(freeTurns)), 401);
    EXPECT_NE(server.Stderr().find("turns a piece with no rotation left"), std::string::npos);
    EXPECT_EQ(Put("leaderBoardEasyNew", turned.replay.finalScore, Own(moreAtTheStart)), 401);
    EXPECT_EQ(client.Send("GET", "/" + TodaysBoard() + "/" + thief + ".json").json(), Json(nullptr));
}

TEST_F(VerifiedReplays, TheGamesOwnUploadOfANewBestPassesVerification) {
    veltrane::testlog::ExpectLoggedError("refused by the board, not sent again");
    // The game-over panel of a signed-in player on this server, in the folder where the game
    // just finished was recorded.
    TempDir dir;
    const Recorded played = PlayToTheEnd(dir.Path(), Difficulty::Easy, 21);
    {
        // Dated back as if played in real time (the simulator plays faster than the clock).
        rt::DataFolder data(dir.Path());
        Replay dated = *ReadReplay(data, played.file).replay;
        dated.binding->startedMs -= 3600 * 1000;
        const auto bytes = EncodeReplay(dated);
        ASSERT_TRUE(data.Write(played.file, std::string(bytes.begin(), bytes.end())));
    }
    rt::TestWorld::Options options;
    options.dataDir = dir.Path();
    rt::TestWorld tw(options);
    ASSERT_TRUE(tw.Data().Write(cloud::RestSettings::configFileName,
                                "cloud = http://127.0.0.1:" + std::to_string(server.Port()) + "\nkey = k\n"));
    tw->BeginBuild();
    tw->CreateObject("Holder")->AddComponent<GameHolder>()->difficulty = Difficulty::Easy;
    tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
    tw->CreateObject("Login")->AddComponent<LoginManager>();
    auto* controller = tw->CreateObject("GameController")->AddComponent<GameController>();
    controller->SetEnabled(false);  // only its record of the game just finished is wanted
    controller->SetLastReplayFile(played.file);
    auto* manager = tw->CreateObject("GameOverPanel")->AddComponent<GameOverManager>();
    bool listed = false;
    manager->prepareLeaderBoard = [&](Difficulty) { listed = true; };
    tw->EndBuild();
    bool signedIn = false;
    LoginManager::Instance(tw)->SignInLocally([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(WaitFor(tw, [&] { return signedIn; })) << server.Stderr();
    const std::string me = LoginManager::Instance(tw)->user->userId;

    manager->InitiateGameOver(played.replay.finalScore, true, "");
    ASSERT_TRUE(WaitFor(tw, [&] { return listed; }));
    const Json entry = client.Send("GET", "/leaderBoardEasyNew/" + me + ".json").json();
    EXPECT_EQ(entry["score"], played.replay.finalScore) << server.Stderr();
    // The game was played before the sign-in: the upload names the account that sends it.
    const auto uploaded = base64::Decode(
        client.Send("GET", "/leaderBoardReplays/leaderBoardEasyNew/" + me + ".json").json().get<std::string>());
    ASSERT_TRUE(uploaded);
    EXPECT_EQ(DecodeReplay(*uploaded).replay->binding->player, me);

    // The same upload claiming more than the game made is refused, and the entry stays.
    listed = false;
    manager->InitiateGameOver(played.replay.finalScore + 10, true, "");
    ASSERT_TRUE(WaitFor(tw, [&] { return listed; }));
    EXPECT_EQ(client.Send("GET", "/leaderBoardEasyNew/" + me + "/score.json").json(), Json(played.replay.finalScore));
    EXPECT_TRUE(tw.LogContains("Leaderboard write failed"));
}

}  // namespace
}  // namespace vstest
