// Watching a replay on the decorated game screen: the controls, the speeds, the way out with
// the back key, and the player's own game waiting untouched behind it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/DailyCalendar.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayDriver.h"
#include "core/types/GameMode.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "presentation/leaderboard/LeaderboardRow.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/replay/ReplayViewer.h"
#include "presentation/replay/WatchReplay.h"
#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "tests/server/FirstFitReplay.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

TEST(ReplayViewerTest, SpeedsCloseWithTheBackKeyAndGiveTheGameBack) {
    rt::TestWorld tw;
    screens::InstallGameContent(tw.world());
    tw->CreateObject("GameHolder")->AddComponent<GameHolder>()->difficulty = Difficulty::Hard;
    tw->LoadScreenNow(screens::kGameScreen);
    tw.Advance(1.0);
    ASSERT_EQ(tw->FindComponent<ReplayViewer>(), nullptr) << "no controls on a real game";

    Replay replay;
    replay.seed = 99;
    replay.difficulty = Difficulty::Easy;
    ASSERT_TRUE(WatchReplay(tw.world(), std::make_shared<const Replay>(replay), screens::kGameScreen));
    tw.Advance(1.0);
    auto* viewer = tw->FindComponent<ReplayViewer>();
    ASSERT_NE(viewer, nullptr);
    ASSERT_NE(tw->FindComponent<ReplayDriver>(), nullptr);
    auto* game = tw->FindComponent<GameController>();
    EXPECT_TRUE(game->Playback());
    EXPECT_EQ(game->GetDifficulty(), Difficulty::Easy) << "the replay's board";

    rt::Button* speed = tw->FindByName("Speed")->GetComponent<rt::Button>();
    for (const double expected : {1.0, 2.0, 4.0, 1.0, 2.0}) {
        EXPECT_DOUBLE_EQ(tw->TimeScale(), expected);
        speed->Click();
        tw.Step();
    }

    BackKeyButton::HandleBack(tw.world());
    tw.Step(2);
    EXPECT_EQ(tw->FindComponent<ReplayViewer>(), nullptr);
    EXPECT_DOUBLE_EQ(tw->TimeScale(), 1.0) << "the clock runs at its own speed again";
    EXPECT_FALSE(WatchingReplay(tw));
    EXPECT_EQ(GameHolder::Instance(tw)->difficulty, Difficulty::Hard) << "the player's difficulty is back";
    EXPECT_FALSE(tw->FindComponent<GameController>()->Playback());
}

TEST(ReplayViewerTest, AFileThatCannotBeWatchedChangesNothing) {
    veltrane::testlog::ExpectLoggedError("cannot be watched");
    rt::TestWorld tw;
    screens::InstallGameContent(tw.world());
    tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
    tw->LoadScreenNow(screens::kMainMenuScreen);
    tw.Step();
    tw->Data().Write("/replay-20261224T000000.000Z-easy.replay", "VLTRPLAY but not one");
    EXPECT_FALSE(WatchReplayFile(tw.world(), "/replay-20261224T000000.000Z-easy.replay", screens::kMainMenuScreen));
    EXPECT_FALSE(WatchReplayFile(tw.world(), "/replay-missing.replay", screens::kMainMenuScreen));
    tw.Step(2);
    EXPECT_EQ(tw->ActiveScreenName(), screens::kMainMenuScreen);
    EXPECT_FALSE(WatchingReplay(tw));
}

// A top entry of today's daily, watched from the list: its stored replay is fetched, played on
// the game screen with its player's name and score, and ends on the entry's score and board.
TEST(ReplayViewerTest, ATopEntrysWatchButtonPlaysItsStoredGameToTheEntrysEnd) {
    rt::TestWorld tw;
    screens::InstallGameContent(tw.world());
    auto* holder = tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
    tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
    tw->CreateObject("Login")->AddComponent<LoginManager>();
    tw.Step();
    bool signedIn = false;
    LoginManager::Instance(tw)->SignInLocally([&](bool) { signedIn = true; });
    ASSERT_TRUE(tw.StepUntil([&] { return signedIn; }, 2));
    const CalendarDay today = daily::Today(tw.world());
    holder->difficulty = kDailyDifficulty;
    holder->daily = today;
    const std::string board = LeaderboardOf(DailyMode(today));

    const vstest::FirstFitReplay ann = vstest::PlayFirstFit(kDailyDifficulty, DailySeed(today), today, 14);
    ASSERT_GT(ann.Score(), 0);
    auto& backend = cloud::CloudServices::Instance(tw)->Backend();
    dynamic_cast<cloud::LocalCloudBackend&>(backend).standsForAService = true;
    const std::string me = LoginManager::Instance(tw)->user->userId;
    int writes = 0;
    auto put = [&](const std::string& path, nlohmann::json value) {
        backend.SetJson(backend.Root().ChildPath(path), std::move(value), [&](const auto& r) {
            EXPECT_TRUE(r.Completed()) << r.error;
            ++writes;
        });
    };
    put(board + "/ann", {{"userID", "ann"}, {"displayName", "Ann"}, {"score", ann.Score()}});
    put(std::string(kLeaderboardReplays) + "/" + board + "/ann", ann.Text());
    put(board + "/" + me, {{"userID", me}, {"displayName", "Me"}, {"score", 1}});  // today's daily, finished
    ASSERT_TRUE(tw.StepUntil([&] { return writes == 3; }, 2));

    BestPlayersList* list = screens::MakeBestPlayersList(tw->CreateObject("Canvas"), {0, 0}, {800, 600}, 60);
    tw.Step();
    list->PrepareLeaderBoard(kDailyDifficulty);
    tw.Advance(0.5);
    auto* first = list->leaderBoardContentView->Child(0)->GetComponent<LeaderboardRow>();
    ASSERT_EQ(first->displayName->text, "Ann");
    ASSERT_TRUE(first->watchButton->Object()->ActiveSelf());
    first->watchButton->Click();
    ASSERT_TRUE(tw.StepUntil([&] { return tw->FindComponent<ReplayDriver>() != nullptr; }, 3));
    EXPECT_NE(tw->FindByName("Whose"), nullptr) << "the player's name and score over the bar";
    auto* driver = tw->FindComponent<ReplayDriver>();
    tw->SetTimeScale(4);
    ASSERT_TRUE(tw.StepUntil([&] { return driver->Finished(); }, 600));
    EXPECT_FALSE(driver->Failed());
    EXPECT_EQ(driver->Played(), ann.replay.moves.size());
    GameController* gc = tw->FindComponent<GameController>();
    EXPECT_EQ(gc->TotalScore(), ann.Score());
    rules::GameState end = rules::GameState::NewGame(kDailyDifficulty, DailySeed(today));
    for (const ReplayMove& m : ann.replay.moves) end.Apply({m.deck, {m.x, m.y}, m.turns});
    std::vector<int32_t> cells;
    for (int y = 0; y < end.board.side; ++y)
        for (int x = 0; x < end.board.side; ++x) cells.push_back(end.board.At({x, y}));
    EXPECT_EQ(BoardRecord::Capture(gc->MyBase(), gc->BoardSize(), gc->deck).onBoardValues, cells);
}

}  // namespace
}  // namespace veltrane
