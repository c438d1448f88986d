// Replays against the real rules: games recorded by the game replay to the same board and
// score, also across a quit and resume; tampered ones are refused; watching one changes
// nothing of the player's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>

#include "core/board/Base.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/replay/ReplayCodec.h"
#include "core/replay/ReplayDriver.h"
#include "core/replay/ReplayFiles.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "tests/support/LoggedErrors.h"
#include "tools/sim/ReplayCheck.h"
#include "tools/sim/SimGame.h"

namespace veltrane::sim {
namespace {

class Folder {
public:
    /// A folder of its own (the name and a unique ending), so that runs side by side never share one.
    explicit Folder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for " + name);
        path = pattern;
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(path))
            out[e.path().filename().string()] = *rt::DataFolder::ReadFile(e.path().string());
        return out;
    }
    std::string path;
};

// What one call of PlayRandomly left behind. The score and the board are those of the game so far,
// while `moves` counts that call alone.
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
    p.score = gc.TotalScore();
    p.board = BoardRecord::Capture(gc.MyBase(), gc.BoardSize(), gc.deck).onBoardValues;
    return p;
}

// Grants so many turns that turned moves do not run out in a random game. The script sets no
// board, decks or score. It returns the game it was given, so the call can stand as an argument of
// PlayRandomly.
SimGame& WithRotations(SimGame& game) {
    SimScript s;
    s.rotations = 100000;
    game.Apply(s);
    return game;
}

// Reads the single replay in the folder. On none, or on one that does not decode, it notes the
// failure and returns an empty Replay, so callers go on with a valid object. ASSERT macros are no
// option in a function that returns a value.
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
                // The game lives in its own block, so it is gone before the folder is read: what
                // follows rests on the files alone.
                SimGame game({dir.path, seed}, d);
                game.Open();
                // The choices come from a generator of their own, apart from the game's seed: seed
                // 3 gives 3 * 13 + 5 = 44. Each run therefore plays the same game.
                rt::Random pick(seed * 13 + 5);
                played = PlayRandomly(WithRotations(game), pick, 100000);
                ASSERT_TRUE(game.Over());
                game.FinishGameOver();
            }
            const Replay replay = OnlyReplay(dir.path);
            EXPECT_EQ(replay.difficulty, d);
            EXPECT_EQ(static_cast<int>(replay.moves.size()), played.moves);
            EXPECT_EQ(replay.finalScore, played.score);
            // The result is compared with what the live game showed, not only with the figures
            // inside the replay. A recorder and a checker that agreed on a wrong score would still
            // fail.
            const ReplayCheckResult check = CheckReplay(replay);
            EXPECT_TRUE(check.ok) << check.error;
            EXPECT_TRUE(check.gameOver);
            EXPECT_EQ(check.score, played.score) << DifficultyName(d) << " seed " << seed;
            EXPECT_EQ(check.board, played.board) << DifficultyName(d) << " seed " << seed;
            EXPECT_FALSE(
                rt::DataFolder(dir.path).Exists(ReplayRecorder::SideFileName(Parameters::SavedGameFileName(d))))
                << "the record of moves goes with the finished game";
        }
    }
}

TEST(ReplayCheckTest, AGameQuitAndResumedStillReplaysToItsScore) {
    Folder dir("veltrane-replay-resume");
    Played last;
    int moves = 0;
    // Shared by all stints, so the choices carry on after a resume instead of starting the same
    // sequence again.
    rt::Random pick(99);
    // Quit after 4 moves (the decks half used), then after 3 more (right after a refill).
    for (const int stint : {4, 3, 100000}) {
        SimGame game({dir.path, 7}, Difficulty::Normal);
        game.Open();
        // Overwritten by each stint on purpose: the total score and the board carry over, so the
        // last stint holds those of the whole game. The move counts do not, which is why they are
        // summed: 4 + 3 + the rest.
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

// A record of moves that is damaged, or belongs to another game, costs the replay of that game
// and nothing else: the game goes on, the damaged file is kept aside.
TEST(ReplayCheckTest, AnUnusableRecordOfMovesCostsOnlyThatReplay) {
    veltrane::testlog::ExpectLoggedError("gameData.moves cannot be used");
    const std::string side = ReplayRecorder::SideFileName(Parameters::SavedGameFileName(Difficulty::Hard));
    for (const char* damage : {"damaged", "another game's"}) {
        Folder dir("veltrane-replay-side");
        int32_t score = 0;
        {
            SimGame game({dir.path, 4}, Difficulty::Hard);
            game.Open();
            rt::Random pick(4);
            score = PlayRandomly(WithRotations(game), pick, 2).score;
        }
        rt::DataFolder data(dir.path);
        if (std::string(damage) == "damaged") {
            data.Write(side, "VLTRPROG and then nothing a replay holds");
        } else {
            Replay other;
            other.difficulty = Difficulty::Hard;
            other.finalScore = score + 1;
            data.Write(side, ReplayRecorder::EncodeProgress(other, 1));
        }
        SimGame game({dir.path, 4}, Difficulty::Hard);
        game.Open();
        EXPECT_EQ(game.Controller().TotalScore(), score) << damage << ": the saved game goes on";
        rt::Random pick(5);
        PlayRandomly(WithRotations(game), pick, 100000);
        game.FinishGameOver();
        EXPECT_TRUE(ListReplays(data).empty()) << damage;
        EXPECT_EQ(data.DamagedCopies(side).size(), std::string(damage) == "damaged" ? 1u : 0u) << damage;
    }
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
    // An assertion, because moves[0] and moves[1] are used below.
    ASSERT_GT(good.moves.size(), 3u);
    // The untouched replay has to pass first. Otherwise the refusals below would prove nothing
    // about the changes.
    ASSERT_TRUE(CheckReplay(good).ok);

    Replay higher = good;
    higher.finalScore += 1;
    Replay otherSeed = good;
    otherSeed.seed ^= 1;
    Replay overlapping = good;
    overlapping.moves[1] = overlapping.moves[0];  // the second piece dropped where the first lies
    // Names a deck other than the one the first move used, wrapping within 0..2: deck 2 gives (2 +
    // 1) % 3 = 0. The refusal is then about the cell and not about a deck already played.
    overlapping.moves[1].deck = (good.moves[0].deck + 1) % 3;
    Replay cutShort = good;
    // The moves that remain are all possible, so the only thing wrong with them is that the game
    // is not over after the last.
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
    // Flips every bit of the first byte. The refusal then comes from decoding, as the error text
    // shows, and not from a replayed move.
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
    GameHolder::Instance(watch.World())->playback = std::make_shared<const Replay>(replay);
    watch.Open();
    const int rotations = DealManager::Instance(watch.World())->rotationLeft;
    for (const ReplayMove& m : replay.moves) ASSERT_TRUE(watch.Play({m.deck, m.x, m.y, m.turns}).valid);
    ASSERT_TRUE(watch.Over());
    watch.FinishGameOver();
    EXPECT_EQ(watch.Controller().TotalScore(), replay.finalScore);
    EXPECT_EQ(DealManager::Instance(watch.World())->rotationLeft, rotations) << "turns are free while watching";
    watch.World().Data().Settle();  // what the game queued is on disk
    EXPECT_EQ(dir.Files(), before) << "no saved game, record, best or replay was written";
    EXPECT_FALSE(watch.Controller().GameOverPanelObject()) << "no game-over panel for a replay";
}

// The viewer's driver plays the moves as a hand would (turn, lift, fly, drop) on the clock
// sped up four times, and the rules take the game to the same end.
TEST(ReplayCheckTest, TheViewersDriverPlaysAReplayToItsEnd) {
    Folder dir("veltrane-replay-driver");
    Played played;
    {
        SimGame game({dir.path, 12}, Difficulty::Normal);
        game.Open();
        rt::Random pick(12);
        played = PlayRandomly(WithRotations(game), pick, 100000);
        game.FinishGameOver();
    }
    const auto replay = std::make_shared<const Replay>(OnlyReplay(dir.path));
    ASSERT_GT(std::count_if(replay->moves.begin(), replay->moves.end(), [](const ReplayMove& m) { return m.turns; }), 0)
        << "the game should hold turned pieces";

    SimOptions options;
    options.skipEmptyFrames = false;  // watched: every frame
    SimGame watch(options, Difficulty::Normal);
    GameHolder::Instance(watch.World())->playback = replay;
    watch.Open();
    watch.World()->SetTimeScale(4);
    auto* driver = watch.World()->CreateObject("Driver")->AddComponent<ReplayDriver>();
    driver->replay = replay;
    driver->game = watch.Screen().gameController;
    driver->drags = watch.Screen().drags;
    const double start = watch.World()->Time();
    watch.World().StepUntil([&] { return driver->Finished(); }, 3600);
    EXPECT_FALSE(driver->Failed());
    EXPECT_EQ(driver->Played(), replay->moves.size());
    GameController& gc = watch.Controller();
    EXPECT_EQ(gc.TotalScore(), played.score);
    EXPECT_EQ(BoardRecord::Capture(gc.MyBase(), gc.BoardSize(), gc.deck).onBoardValues, played.board);
    // Each move takes at least its shortest pause and its flight in game time.
    EXPECT_GT(watch.World()->Time() - start, replay->moves.size() * (driver->shortestPause + driver->flightTime));
}

}  // namespace
}  // namespace veltrane::sim
