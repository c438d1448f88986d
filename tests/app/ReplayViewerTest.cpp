// Watching a replay on the decorated game screen: the controls, the speeds, the way out with
// the back key, and the player's own game waiting untouched behind it.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayDriver.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/replay/ReplayViewer.h"
#include "presentation/replay/WatchReplay.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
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

}  // namespace
}  // namespace veltrane
