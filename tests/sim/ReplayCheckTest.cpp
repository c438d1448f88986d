// Replays against the real rules: games recorded by the game replay to the same board and
// score, also across a quit and resume; tampered ones are refused; watching one changes
// nothing of the player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "core/board/Base.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/replay/ReplayCodec.h"
#include "core/replay/ReplayFiles.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "tools/sim/ReplayCheck.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

class Folder {
public:
    explicit Folder(const std::string& name) : path((std::filesystem::temp_directory_path() / name).string()) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path))
            out[e.path().filename().string()] = *rt::DataFolder::ReadFile(e.path().string());
        return out;
    }
    const std::string path;
};

struct Played {
    int32_t score = 0;
    std::vector<int32_t> board;
    int moves = 0;
};

/// Random moves, turned ones among them, until the game ends or `maxMoves` were made.
Played PlayRandomly(SimGame& game, rt::Random& pick, int maxMoves) {
    Played p;
    while (!game.Over() && p.moves < maxMoves) {
        const auto choices = game.ValidMoves(true);
        if (choices.empty()) break;
        EXPECT_TRUE(game.Play(choices[static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())))]).valid);
        ++p.moves;
    }
    GameController& gc = game.Controller();
    p.score = gc.totalScore;
    p.board = BoardRecord::Capture(gc.myBase.Get(), gc.BoardSize(), gc.deck).onBoardValues;
    return p;
}

SimGame& WithRotations(SimGame& game) {
    SimScript s;
    s.rotations = 100000;
    game.Apply(s);
    return game;
}

Replay OnlyReplay(const std::string& dir) {
    const rt::DataFolder data(dir);
    const auto names = ListReplays(data);
    EXPECT_EQ(names.size(), 1u);
    if (names.empty()) return {};
    ReplayDecodeResult r = ReadReplay(data, names[0]);
    EXPECT_TRUE(r) << r.error;
    return r ? *r.replay : Replay{};
}

TEST(ReplayCheckTest, RecordedGamesReplayToTheSameBoardAndScore) {
    for (const Difficulty d : kAllDifficulties) {
        for (const uint64_t seed : {3u, 41u}) {
            Folder dir("veltrane-replay-" + std::to_string(seed));
            Played played;
            {
                SimGame game({dir.path, seed}, d);
                game.Open();
                rt::Random pick(seed * 13 + 5);
                played = PlayRandomly(WithRotations(game), pick, 100000);
                ASSERT_TRUE(game.Over());
                game.FinishGameOver();
            }
            const Replay replay = OnlyReplay(dir.path);
            EXPECT_EQ(replay.difficulty, d);
            EXPECT_EQ(static_cast<int>(replay.moves.size()), played.moves);
            EXPECT_EQ(replay.finalScore, played.score);
            const ReplayCheckResult check = CheckReplay(replay);
            EXPECT_TRUE(check.ok) << check.error;
            EXPECT_TRUE(check.gameOver);
            EXPECT_EQ(check.score, played.score) << DifficultyName(d) << " seed " << seed;
            EXPECT_EQ(check.board, played.board) << DifficultyName(d) << " seed " << seed;
            EXPECT_FALSE(rt::DataFolder(dir.path).Exists(ReplayRecorder::SideFileName(
                Parameters::SavedGameFileName(d))))
                << "the record of moves goes with the finished game";
        }
    }
}

TEST(ReplayCheckTest, AGameQuitAndResumedStillReplaysToItsScore) {
    Folder dir("veltrane-replay-resume");
    Played last;
    int moves = 0;
    rt::Random pick(99);
    // Quit after 4 moves (the decks half used), then after 3 more (right after a refill).
    for (const int stint : {4, 3, 100000}) {
        SimGame game({dir.path, 7}, Difficulty::Normal);
        game.Open();
        last = PlayRandomly(WithRotations(game), pick, stint);
        moves += last.moves;
        if (game.Over()) game.FinishGameOver();
    }
    const Replay replay = OnlyReplay(dir.path);
    EXPECT_EQ(static_cast<int>(replay.moves.size()), moves);
    const ReplayCheckResult check = CheckReplay(replay);
    EXPECT_TRUE(check.ok) << check.error;
    EXPECT_EQ(check.score, last.score);
    EXPECT_EQ(check.board, last.board);
}

TEST(ReplayCheckTest, TamperedReplaysAreRefused) {
    Folder dir("veltrane-replay-tamper");
    {
        SimGame game({dir.path, 5}, Difficulty::Hard);
        game.Open();
        rt::Random pick(5);
        PlayRandomly(WithRotations(game), pick, 100000);
        game.FinishGameOver();
    }
    const Replay good = OnlyReplay(dir.path);
    ASSERT_GT(good.moves.size(), 3u);
    ASSERT_TRUE(CheckReplay(good).ok);

    Replay higher = good;
    higher.finalScore += 1;
    Replay otherSeed = good;
    otherSeed.seed ^= 1;
    Replay overlapping = good;
    overlapping.moves[1] = overlapping.moves[0];  // the second piece dropped where the first lies
    overlapping.moves[1].deck = (good.moves[0].deck + 1) % 3;
    Replay cutShort = good;
    cutShort.moves.pop_back();
    struct Case {
        const char* what;
        const Replay& replay;
        const char* reason;
    } cases[] = {
        {"a higher score", higher, "the replay states"},
        {"another deal", otherSeed, ""},
        {"a drop on a taken cell", overlapping, "move 2 is not possible"},
        {"the last move left out", cutShort, "has not ended"},
    };
    for (const Case& c : cases) {
        const ReplayCheckResult r = CheckReplay(c.replay);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }
    std::vector<uint8_t> bytes = EncodeReplay(good);
    bytes[0] ^= 0xFF;
    const ReplayCheckResult damaged = CheckReplayBytes(bytes);
    EXPECT_FALSE(damaged.ok);
    EXPECT_EQ(damaged.error, "not a usable replay: not a replay file");
}

TEST(ReplayCheckTest, WatchingAReplayTouchesNothingOfThePlayers) {
    Folder dir("veltrane-replay-watch");
    {
        SimGame game({dir.path, 8}, Difficulty::Easy);
        game.Open();
        rt::Random pick(8);
        PlayRandomly(WithRotations(game), pick, 100000);
        game.FinishGameOver();
        game.Open();  // a new game, left after two moves: a saved game and its moves in the folder
        PlayRandomly(game, pick, 2);
    }
    const Replay replay = OnlyReplay(dir.path);
    const auto before = dir.Files();

    SimGame watch({dir.path, 8}, Difficulty::Easy);
    GameHolder::instance->playback = std::make_shared<const Replay>(replay);
    watch.Open();
    const int rotations = DealManager::instance->rotationLeft;
    for (const ReplayMove& m : replay.moves) ASSERT_TRUE(watch.Play({m.deck, m.x, m.y, m.turns}).valid);
    ASSERT_TRUE(watch.Over());
    watch.FinishGameOver();
    EXPECT_EQ(watch.Controller().totalScore, replay.finalScore);
    EXPECT_EQ(DealManager::instance->rotationLeft, rotations) << "turns are free while watching";
    EXPECT_EQ(dir.Files(), before) << "no saved game, record, best or replay was written";
    EXPECT_FALSE(watch.Controller().gameOverPanelObject.Get()) << "no game-over panel for a replay";
}

}  // namespace
}  // namespace veltrane::sim
