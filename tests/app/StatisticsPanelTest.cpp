// The statistics panel on the menu: the figures and the latest games of the mode shown, and a
// game's replay button, shown only where its replay is still in the folder, opening the viewer.
#include <gtest/gtest.h>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "app/screens/StatisticsPanel.h"
#include "core/flow/GameHolder.h"
#include "core/replay/ReplayFiles.h"
#include "core/stats/PlayStatistics.h"
#include "presentation/replay/WatchReplay.h"
#include "presentation/stats/StatisticsPanel.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"

namespace veltrane {
namespace {

TEST(StatisticsPanelTest, ShowsAModesFiguresAndOpensAGamesReplay) {
    rt::TestWorld tw;
    screens::InstallGameContent(tw.world());
    tw->CreateObject("GameHolder")->AddComponent<GameHolder>();
    Replay replay;
    replay.seed = 5;
    replay.finalScore = 240;
    const std::string kept = StoreReplay(tw.Data(), replay);
    ASSERT_FALSE(kept.empty());
    PlayStatistics stats;
    stats.Add({OrdinaryMode(Difficulty::Easy), 100, 3, 1, 0, 1798110000, "/replay-20261201T000000.000Z-easy.replay"});
    stats.Add({OrdinaryMode(Difficulty::Easy), 240, 2, 0, 0, 1798113600, kept});
    ASSERT_TRUE(stats.Save(tw.Data()));

    tw->LoadScreenNow(screens::kMainMenuScreen);
    tw.Step();
    rt::GameObject* root = tw->Instantiate(screens::StatisticsPanelTemplate(), tw->FindWithTag("Canvas"));
    tw.Advance(1.0);
    auto* panel = root->GetComponent<StatisticsPanel>();
    ASSERT_EQ(panel->ShownMode(), "Easy");
    std::vector<std::string> figures;
    for (auto& f : panel->figures) figures.push_back(f->text);
    EXPECT_EQ(figures, (std::vector<std::string>{"2", "170", "240", "3", "1", "0"}));
    EXPECT_EQ(panel->rows[0].score->text, "240") << "newest first";
    EXPECT_EQ(panel->rows[0].when->text, "2026-12-24 12:00");
    EXPECT_TRUE(panel->rows[0].replaySlot->ActiveSelf());
    EXPECT_FALSE(panel->rows[1].replaySlot->ActiveSelf()) << "its replay is gone from the folder";
    EXPECT_FALSE(panel->rows[2].row->ActiveSelf());
    EXPECT_FALSE(panel->emptyNote->ActiveSelf());

    rt::GameObject* marker = tw->FindByName("TabMarker", true);
    ASSERT_NE(marker, nullptr);
    const float easyX = marker->LocalPosition().x;
    panel->ShowMode("Daily");
    tw.Advance(0.5);
    EXPECT_GT(marker->LocalPosition().x, easyX + 500) << "the bar slides under the last tab";
    EXPECT_TRUE(panel->emptyNote->ActiveSelf());
    EXPECT_FALSE(panel->rows[0].row->ActiveSelf());
    EXPECT_EQ(panel->figures[0]->text, "0");

    panel->ShowMode("Easy");
    panel->rows[0].replay->Click();
    tw.Advance(0.5);
    EXPECT_TRUE(WatchingReplay(tw));
    EXPECT_EQ(tw->ActiveScreenName(), screens::kGameScreen);
    StopWatchingReplay(tw.world());
    tw.Step(2);
    // Closing the replay comes back to the statistics it was chosen from, not the bare menu.
    EXPECT_EQ(tw->ActiveScreenName(), screens::kMainMenuScreen);
    auto* again = tw->FindComponent<StatisticsPanel>();
    ASSERT_NE(again, nullptr) << "the statistics are open again";
    EXPECT_EQ(again->ShownMode(), "Easy");
    tw->LoadScreenNow(screens::kGameScreen);
    tw->LoadScreenNow(screens::kMainMenuScreen);
    tw.Step();
    EXPECT_EQ(tw->FindComponent<StatisticsPanel>(), nullptr) << "only the return from the replay reopens it";
}

}  // namespace
}  // namespace veltrane
