// The daily deal as a mode of its own (its saved game, its best, its day) and the record of
// finished games behind the statistics screen, through the real controller and data folder.
#include <span>

#include "core/flow/BestScores.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/SavedGameStore.h"
#include "core/save/GameCodec.h"
#include "core/stats/DailyStreak.h"
#include "core/stats/GameCounters.h"
#include "core/stats/PlayStatistics.h"
#include "runtime/DataFolder.h"
#include "runtime/PreferenceStore.h"
#include "tests/core/GameFixture.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::testing {
namespace {

constexpr CalendarDay kChristmasEve{2026, 12, 24};
constexpr std::time_t kChristmasEveNoon = 1798113600;  // 2026-12-24 12:00 UTC

class DailyAndStatisticsTest : public GameFixture {
protected:
    void SetUp() override {
        daily::SetClock(tw.world(), [this] { return now; });
    }

    /// Opens the game screen as the menu's daily entry does (or an ordinary game, with no day).
    void OpenMode(const GameMode& mode) {
        EnsureManagers();
        GameHolder::Instance(tw)->daily = mode.daily;
        Open(mode.difficulty);
    }

    /// Ends the game at once: a full board but for the cell the single piece goes to.
    void PlayToGameOver(int32_t score) {
        std::vector<Cell> cells;
        const int n = board().size;
        for (int x = 0; x < n; ++x)
            for (int y = 0; y < n; ++y)
                if (x != n - 1 || y != n - 1) cells.push_back({x, y, 1 + (x + 2 * y) % 4});
        SetBoard(cells);
        SetDecks({{0, {8}}, {1, {5, 6}}});
        gc().SetScore(score);
        Drop(0, n - 1, n - 1);
        Settle();
        ASSERT_EQ(gc().GetDropState(), DropState::GameOver);
    }

    std::optional<Game> ReadSaved(const GameMode& mode) {
        auto bytes = tw.Data().Read(SavedGameFileOf(mode));
        if (!bytes) return std::nullopt;
        return DecodeGame(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()))
            .game;
    }

    std::time_t now = kChristmasEveNoon;
};

TEST_F(DailyAndStatisticsTest, TheDailysSavedGameAndBestAreItsOwn) {
    // A Normal game in progress with a best of its own.
    OpenMode(OrdinaryMode(Difficulty::Normal));
    LoginManager::Instance(tw)->localUser->highScore[Difficulty::Normal] = 500;
    SetBoard({{0, 0, 3}});
    DropSingle(6, 4, 4);
    Settle();
    const auto normalSave = ReadSaved(OrdinaryMode(Difficulty::Normal));
    ASSERT_TRUE(normalSave);

    // The daily on the same board starts empty, with no best, and saves beside it.
    const GameMode dailyMode = DailyMode(kChristmasEve);
    OpenMode(dailyMode);
    EXPECT_EQ(board().size, 7);
    EXPECT_EQ(Value(0, 0), 0) << "not Normal's board";
    EXPECT_EQ(gc().BestScore(), 0) << "not Normal's best";
    DropSingle(2, 1, 1);
    Settle();
    ASSERT_TRUE(ReadSaved(dailyMode));
    EXPECT_EQ(ReadSaved(dailyMode)->onBoardValues[7 + 1], 2);
    EXPECT_EQ(ReadSaved(OrdinaryMode(Difficulty::Normal)), normalSave) << "Normal's saved game untouched";

    // A daily best stays the day's: Normal's record and device best are left as they were.
    PlayToGameOver(800);
    tw.Advance(3);
    EXPECT_FALSE(tw.Data().Exists(SavedGameFileOf(dailyMode))) << "a finished daily leaves no saved game";
    EXPECT_EQ(LoginManager::Instance(tw)->localUser->highScore[Difficulty::Normal], 500);
    EXPECT_EQ(tw->Prefs().GetString(Parameters::DeviceBestScore(Difficulty::Normal), "none"), "none");
    EXPECT_EQ(HighestKnownDailyBest(tw.world(), kChristmasEve), 800);
    EXPECT_EQ(HighestKnownDailyBest(tw.world(), {2026, 12, 25}), 0) << "each day has its own best";
    EXPECT_EQ(AllTimeDailyBest(tw.world()), 800);

    // The next try of the same day starts fresh and knows the day's best; Normal resumes.
    OpenMode(dailyMode);
    EXPECT_EQ(gc().BestScore(), 800);
    EXPECT_EQ(Value(1, 1), 0);
    OpenMode(OrdinaryMode(Difficulty::Normal));
    EXPECT_EQ(Value(0, 0), 3);
    EXPECT_EQ(gc().BestScore(), 500);
}

TEST_F(DailyAndStatisticsTest, AnUnfinishedDailyIsOfferedUntilItEndsThenToday) {
    EXPECT_EQ(daily::DayToPlay(tw.world()), kChristmasEve);
    OpenMode(DailyMode(kChristmasEve));
    DropSingle(2, 1, 1);
    Settle();

    now += 86400;  // the next day
    EXPECT_EQ(daily::DayToPlay(tw.world()), kChristmasEve) << "yesterday's game is finished on its own deal";
    OpenMode(DailyMode(kChristmasEve));
    EXPECT_EQ(Value(1, 1), 2);
    PlayToGameOver(40);
    EXPECT_EQ(daily::DayToPlay(tw.world()), (CalendarDay{2026, 12, 25}));

    // A day ahead of the clock (the clock set back) is not trusted.
    OpenMode(DailyMode({2026, 12, 30}));
    DropSingle(2, 1, 1);
    Settle();
    EXPECT_EQ(daily::DayToPlay(tw.world()), (CalendarDay{2026, 12, 25}));
}

TEST_F(DailyAndStatisticsTest, EachGameOverIsRecordedPerModeAndSurvivesARestart) {
    OpenMode(OrdinaryMode(Difficulty::Easy));
    // 7 beside 7 beside 8: a cascade of two passes that makes a 9 and earns the achievement 3.
    SetBoard({{1, 0, 7}, {2, 0, 8}});
    DropSingle(7, 0, 0);
    Settle();
    EXPECT_EQ(gc().LongestCascade(), 2);
    EXPECT_EQ(gc().NinesMade(), 1);
    EXPECT_EQ(gc().AchievementsEarned(), 1);
    PlayToGameOver(120);
    OpenMode(OrdinaryMode(Difficulty::Easy));
    PlayToGameOver(60);
    OpenMode(DailyMode(kChristmasEve));
    PlayToGameOver(300);

    // A new world on the same folder: the record is read back as it was written.
    const std::string folder = tw.DataDir();
    rt::TestWorld::Options options;
    options.dataDir = folder;
    rt::TestWorld later(options);
    const PlayStatistics stats = PlayStatistics::Load(later.Data());
    const ModeTotals easy = stats.Totals("Easy");
    EXPECT_EQ(easy.played, 2);
    EXPECT_EQ(easy.best, 120);
    EXPECT_EQ(easy.Average(), 90);
    EXPECT_EQ(easy.longestCascade, 2);
    EXPECT_EQ(easy.nines, 1);
    EXPECT_EQ(easy.achievements, 1);
    EXPECT_EQ(stats.Totals("Daily").played, 1);
    EXPECT_EQ(stats.Totals("Normal").played, 0) << "a daily is not a Normal game";
    ASSERT_EQ(stats.Recent("Easy").size(), 2u);
    EXPECT_EQ(stats.Recent("Easy")[1].score, 60) << "oldest first";
    EXPECT_EQ(stats.Recent("Easy")[1].endedAt, kChristmasEveNoon);
    EXPECT_EQ(stats.Recent("Daily")[0].mode, DailyMode(kChristmasEve));
    const std::string replay = stats.Recent("Daily")[0].replay;
    EXPECT_TRUE(!replay.empty() && later.Data().Exists(replay)) << "the game's replay is named for the list";
    EXPECT_EQ(stats.DailyBest(kChristmasEve), 300);
}

TEST_F(DailyAndStatisticsTest, AGameKeepsItsCountsAcrossABreakUntilItEnds) {
    OpenMode(OrdinaryMode(Difficulty::Easy));
    SetBoard({{1, 0, 7}, {2, 0, 8}});
    DropSingle(7, 0, 0);  // a cascade of two passes, a 9, the achievement 3
    Settle();
    const int32_t score = gc().TotalScore();
    ASSERT_EQ(gc().NinesMade(), 1);

    // Home and back (or quit and resume): the game goes on with its counts.
    OpenMode(OrdinaryMode(Difficulty::Easy));
    ASSERT_EQ(gc().TotalScore(), score) << "the saved game resumed";
    EXPECT_EQ(gc().NinesMade(), 1);
    EXPECT_EQ(gc().LongestCascade(), 2);
    EXPECT_EQ(gc().AchievementsEarned(), 1);
    PlayToGameOver(score);
    const PlayStatistics stats = PlayStatistics::Load(tw.Data());
    ASSERT_EQ(stats.Recent("Easy").size(), 1u);
    EXPECT_EQ(stats.Recent("Easy")[0].nines, 1);
    EXPECT_EQ(stats.Recent("Easy")[0].longestCascade, 2);
    EXPECT_EQ(stats.Recent("Easy")[0].achievements, 1);

    // The next game starts from nothing, whatever lies beside its saved game.
    const std::string companion = GameCounters::FileFor(SavedGameFileOf(OrdinaryMode(Difficulty::Easy)));
    EXPECT_FALSE(tw.Data().Exists(companion)) << "gone with the game";
    for (const char* left : {R"({"score":0,"nines":5,"longestCascade":3,"achievements":2})", "{not json",
                             R"({"score":0,"nines":-4,"longestCascade":3,"achievements":2})"}) {
        SCOPED_TRACE(left);
        tw.Data().Write(companion, left);
        OpenMode(OrdinaryMode(Difficulty::Easy));
        EXPECT_EQ(gc().NinesMade(), 0);
        EXPECT_EQ(gc().LongestCascade(), 0);
        EXPECT_EQ(gc().AchievementsEarned(), 0);
    }
    // A companion written at another score belongs to another game.
    Game saved;
    saved.totalScore = 40;
    saved.onBoardValues.assign(static_cast<size_t>(board().size * board().size), 0);
    saved.onBoardValues[3] = 2;
    ASSERT_TRUE(SavedGameStore(tw.Data(), OrdinaryMode(Difficulty::Easy)).Save(saved));
    tw.Data().Write(companion, R"({"score":90,"nines":5,"longestCascade":3,"achievements":2})");
    OpenMode(OrdinaryMode(Difficulty::Easy));
    ASSERT_EQ(gc().TotalScore(), 40);
    EXPECT_EQ(gc().NinesMade(), 0);
}

TEST_F(DailyAndStatisticsTest, ADailysGameOverCountsInTheStreakOfItsOwnDay) {
    OpenMode(DailyMode(kChristmasEve));
    PlayToGameOver(300);
    // Christmas Eve's daily, begun before midnight and finished after it, counts for its own day.
    OpenMode(DailyMode({2026, 12, 25}));
    DropSingle(2, 1, 1);
    Settle();
    now += 2 * 86400;
    OpenMode(DailyMode({2026, 12, 25}));
    PlayToGameOver(200);
    // An ordinary game counts for nothing.
    OpenMode(OrdinaryMode(Difficulty::Normal));
    PlayToGameOver(50);

    rt::TestWorld::Options options;
    options.dataDir = tw.DataDir();
    rt::TestWorld later(options);
    const DailyStreak streak = DailyStreak::Load(later.Data());
    EXPECT_EQ(streak.Figures({2026, 12, 26}), (StreakFigures{2, 2})) << "today's daily may still be played";
    EXPECT_EQ(streak.Figures({2026, 12, 27}), (StreakFigures{0, 2}));
    EXPECT_FALSE(streak.Played({2026, 12, 26}));
}

TEST_F(DailyAndStatisticsTest, ADamagedRecordIsSetAsideAndNothingElseIsLost) {
    veltrane::testlog::ExpectLoggedError("statistics.json");
    Game kept;
    kept.totalScore = 77;
    kept.bestScore = 77;
    const auto bytes = EncodeGame(kept);
    ASSERT_TRUE(
        tw.Data().Write(SavedGameFileOf(OrdinaryMode(Difficulty::Hard)), std::string(bytes.begin(), bytes.end())));
    ASSERT_TRUE(tw.Data().Write(PlayStatistics::kFileName, R"({"version":1,"modes":{"Easy":{"played":-3}}})"));

    OpenMode(OrdinaryMode(Difficulty::Easy));
    PlayToGameOver(50);
    EXPECT_TRUE(tw.LogContains("Statistics: /statistics.json is not usable"));
    ASSERT_EQ(tw.Data().DamagedCopies(PlayStatistics::kFileName).size(), 1u);
    const PlayStatistics stats = PlayStatistics::Load(tw.Data());
    EXPECT_EQ(stats.Totals("Easy").played, 1) << "a fresh record holds the game just ended";
    EXPECT_EQ(ReadSaved(OrdinaryMode(Difficulty::Hard)), kept) << "other files untouched";
}

/// One player's device: the game screen of a daily in a world of its own, whose own random
/// starts elsewhere.
class DailyPlayer : public GameFixture {
public:
    explicit DailyPlayer(uint64_t worldSeed) : GameFixture(worldSeed) {}
    void TestBody() override {}

    /// The first refills of the day's deal as this player sees them: each deck's shape and
    /// numbers, every deck played away and dealt again through the game's own refill.
    std::vector<std::pair<int, std::vector<int>>> Deal(const CalendarDay& day, int fills) {
        EnsureManagers();
        GameHolder::Instance(tw)->daily = day;
        Open(Difficulty::Normal);
        std::vector<std::pair<int, std::vector<int>>> seen;
        for (int fill = 0; fill < fills; ++fill) {
            for (int i = 0; i < 3; ++i) seen.emplace_back(deck(i).pieceType, DeckValues(i));
            for (int i = 0; i < 3; ++i) deck(i).Clear();
            gc().SetCanDrag();  // the rules take the emptied decks and deal again
            tw.Advance(0.5);
        }
        return seen;
    }
};

TEST(DailyDeck, TwoPlayersGetTheSameDecksOnADayAndOthersOnAnotherDay) {
    const auto first = DailyPlayer(7).Deal(kChristmasEve, 4);
    const auto second = DailyPlayer(991).Deal(kChristmasEve, 4);
    ASSERT_EQ(first.size(), 12u);
    for (const auto& [type, values] : first) EXPECT_FALSE(values.empty()) << "every deck dealt";
    EXPECT_EQ(first, second) << "the world's own random plays no part in the deal";
    EXPECT_NE(DailyPlayer(7).Deal({2026, 12, 25}, 4), first);
}

TEST(PlayStatistics, ReadsOnlyWhatItWritesAndKeepsItsCaps) {
    PlayStatistics stats;
    for (int i = 0; i < 50; ++i)
        stats.Add({OrdinaryMode(Difficulty::Hard), 10 * i, i % 5, i % 3, 0, 1000 + i, i == 49 ? "/replay-49.vrp" : ""});
    for (int d = 1; d <= 28; ++d) stats.Add({DailyMode({2026, 2, d}), d, 1, 0, 1, 2000 + d, ""});
    EXPECT_EQ(stats.Recent("Hard").size(), PlayStatistics::kRecentPerMode);
    EXPECT_EQ(stats.Recent("Hard").front().score, 100) << "the oldest go first";
    EXPECT_EQ(stats.Totals("Hard").played, 50) << "totals count every game";
    EXPECT_EQ(stats.Totals("Hard").best, 490);
    std::string error;
    const auto back = PlayStatistics::FromJson(stats.ToJson(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, stats);
    EXPECT_LE(stats.ToJson().size(), PlayStatistics::kMaxFileBytes);

    const std::string good = stats.ToJson();
    auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::pair<const char*, std::string> damaged[] = {
        {"not JSON", "{\"version\":1,"},
        {"another version", with("\"version\":1", "\"version\":2")},
        {"a negative count", with("\"played\":50", "\"played\":-50")},
        {"an unknown mode", with("\"Hard\":{", "\"Expert\":{")},
        {"a replay outside the folder", with("/replay-49.vrp", "/../replay-49.vrp")},
        {"a daily game without its day", with("\"day\":\"2026-02-01\"", "\"day\":\"2026-02-30\"")},
        {"a daily best of no day", with("\"2026-02-01\":1", "\"yesterday\":1")},
    };
    for (const auto& [what, text] : damaged) {
        std::string why;
        EXPECT_FALSE(PlayStatistics::FromJson(text, why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

}  // namespace
}  // namespace veltrane::testing
