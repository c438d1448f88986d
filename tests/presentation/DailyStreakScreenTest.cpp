// The daily streak as players see it: on the menu's daily entry and in its share, and the month
// calendar of daily scores on the statistics screen, by day and by night, mirrored in Arabic.
#include <gtest/gtest.h>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/StatisticsPanel.h"
#include "core/flow/DailyCalendar.h"
#include "core/stats/DailyStreak.h"
#include "core/stats/PlayStatistics.h"
#include "presentation/stats/MonthCalendar.h"
#include "presentation/stats/StatisticsPanel.h"
#include "runtime/DataFolder.h"
#include "settings/LocalizationManager.h"
#include "settings/SettingsHolder.h"
#include "tests/presentation/AuthoredScreens.h"

namespace veltrane {
namespace {

constexpr std::time_t kChristmasEveNoon = 1798113600;  // 2026-12-24 12:00 UTC

struct DailyStreakScreens : AuthoredScreens {
    void SetUp() override {
        AuthoredScreens::SetUp();
        daily::SetClock(tw.world(), [] { return kChristmasEveNoon; });
    }
    /// Finished dailies of December 2026 (and a November one), through the record a game over writes.
    void Played(std::vector<std::pair<CalendarDay, int32_t>> days) {
        for (const auto& [day, score] : days)
            PlayStatistics::Record(tw.Data(), {DailyMode(day), score, 1, 0, 0, kChristmasEveNoon, ""});
    }
    std::string TextOf(rt::GameObject* o) {
        EXPECT_NE(o, nullptr);
        return o ? o->GetComponent<rt::Text>()->text : "";
    }
};

TEST_F(DailyStreakScreens, TheMenusDailyEntryShowsTheStreakAndItsShareCarriesIt) {
    Played({{{2026, 12, 1}, 10}, {{2026, 12, 2}, 10}, {{2026, 12, 3}, 10}, {{2026, 12, 4}, 10}, {{2026, 12, 5}, 10}});
    Played({{{2026, 12, 22}, 10}, {{2026, 12, 23}, 10}, {{2026, 12, 24}, 10}});
    Load(screens::kMainMenuScreen);
    EXPECT_EQ(TextOf(tw->FindByName("StartDaily")->FindChild("Streak")), "streak 3  ·  best 5");
    Click("ShareDaily");
    ASSERT_FALSE(tw.Shares().shares.empty());
    EXPECT_NE(tw.Shares().shares.back().text.find("Daily 2026-12-24 · 3-day streak ·"), std::string::npos)
        << tw.Shares().shares.back().text;

    // Two days later the run is over; the best stays.
    daily::SetClock(tw.world(), [] { return kChristmasEveNoon + 2 * 86400; });
    Load(screens::kMainMenuScreen);
    EXPECT_EQ(TextOf(tw->FindByName("StartDaily")->FindChild("Streak")), "streak 0  ·  best 5");
}

TEST_F(DailyStreakScreens, TheDailysStatisticsShowItsMonthAndStepThroughTheMonthsItReaches) {
    Played({{{2026, 11, 30}, 600}, {{2026, 12, 22}, 400}, {{2026, 12, 23}, 1000}, {{2026, 12, 24}, 250}});
    // A day ahead of the clock, as a hand-edited record could hold it.
    PlayStatistics stats = PlayStatistics::Load(tw.Data());
    stats.Add({DailyMode({2026, 12, 28}), 5000, 1, 0, 0, kChristmasEveNoon, ""});
    ASSERT_TRUE(stats.Save(tw.Data()));

    Load(screens::kMainMenuScreen);
    rt::GameObject* root = tw->Instantiate(screens::StatisticsPanelTemplate(), tw->FindWithTag("Canvas"));
    tw.Advance(1);
    auto* panel = root->GetComponent<StatisticsPanel>();
    const float lastRowY = panel->rows[3].row->LocalPosition().y;
    panel->ShowMode("Daily");
    tw.Step();
    MonthCalendar* calendar = panel->calendar.Get();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->Object()->ActiveInHierarchy());
    for (auto& part : panel->plotParts) EXPECT_FALSE(part->ActiveSelf()) << "the calendar takes the plot's place";
    EXPECT_TRUE(panel->rows[1].row->ActiveSelf());
    EXPECT_FALSE(panel->rows[2].row->ActiveSelf()) << "two games under the calendar";
    EXPECT_EQ(panel->rows[1].row->LocalPosition().y, lastRowY);

    EXPECT_EQ(TextOf(calendar->title->Object()), "December 2026");
    EXPECT_EQ(TextOf(calendar->streakLine->Object()), "streak 3  ·  best 3");
    // December 2026 begins on a Tuesday and has 31 days.
    EXPECT_FALSE(calendar->cells[0].object->ActiveSelf());
    EXPECT_EQ(calendar->cells[1].number->text, "1");
    EXPECT_TRUE(calendar->cells[31].object->ActiveSelf());
    EXPECT_FALSE(calendar->cells[32].object->ActiveSelf());
    using Look = MonthCalendar::DayLook;
    const std::pair<int, Look> looks[] = {
        {23, {4, false, false}},  // the best daily
        {22, {2, false, false}}, {24, {1, true, false}},
        {21, {0, false, false}}, {28, {0, false, true}},  // its score is not shown
    };
    for (const auto& [day, look] : looks) EXPECT_EQ(calendar->LookOf(day), look) << day;
    const auto cellOf = [&](int day) -> const MonthCalendar::Cell& {
        return calendar->cells[static_cast<size_t>(day)];
    };
    EXPECT_EQ(cellOf(23).face->color, Theme::Day().accent);
    EXPECT_TRUE(cellOf(24).todayMark->ActiveSelf());
    EXPECT_FALSE(cellOf(23).todayMark->ActiveSelf());
    EXPECT_NE(cellOf(21).face->color, cellOf(22).face->color) << "a played day never looks empty";

    SettingsHolder::Instance(tw)->SetNight(true);
    tw.Step(2);
    EXPECT_EQ(cellOf(23).face->color, Theme::Night().accent) << "the night look's shades";
    SettingsHolder::Instance(tw)->SetNight(false);
    tw.Step(2);

    // Back to November, the oldest month the record reaches, and forward again to today's.
    EXPECT_FALSE(calendar->next->ActiveSelf());
    calendar->previous->GetComponent<rt::Button>()->Click();
    tw.Step();
    EXPECT_EQ(TextOf(calendar->title->Object()), "November 2026");
    EXPECT_EQ(calendar->LookOf(30).level, 3);
    EXPECT_FALSE(calendar->previous->ActiveSelf());
    calendar->StepMonth(-1);
    EXPECT_EQ(calendar->ShownMonth(), 11) << "nothing older to show";
    calendar->next->GetComponent<rt::Button>()->Click();
    tw.Step();
    EXPECT_EQ(calendar->ShownMonth(), 12);
    EXPECT_EQ(calendar->ShownYear(), 2026);

    // In Arabic the weeks run from the right and the arrow back points to the right.
    const float mondayX = calendar->cells[7].object->WorldPosition().x;
    LocalizationManager::Instance(tw)->SetLanguage(Language::Arabic);
    tw.Step(2);
    EXPECT_LT(mondayX, 540);  // of the 1080 units wide surface
    EXPECT_GT(calendar->cells[7].object->WorldPosition().x, 540);
    EXPECT_EQ(calendar->previousIcon->LocalRotation(), 180.0f);
    LocalizationManager::Instance(tw)->SetLanguage(Language::English);
    tw.Step(2);
    EXPECT_EQ(calendar->previousIcon->LocalRotation(), 0.0f);

    panel->ShowMode("Easy");
    EXPECT_FALSE(calendar->Object()->ActiveSelf());
    for (auto& part : panel->plotParts) EXPECT_TRUE(part->ActiveSelf());
    EXPECT_LT(panel->rows[1].row->LocalPosition().y, 0.0f);
    EXPECT_NE(panel->rows[1].row->LocalPosition().y, lastRowY) << "the rows are back in their places";
}

TEST(MonthCalendarLevels, AreQuartersOfTheBestDaily) {
    const struct {
        int32_t score, best;
        int level;
    } cases[] = {{0, 1000, 1},   {250, 1000, 1},  {251, 1000, 2}, {750, 1000, 3},
                 {751, 1000, 4}, {1000, 1000, 4}, {0, 0, 4},      {5, 4, 4}};
    for (const auto& c : cases) EXPECT_EQ(MonthCalendar::Level(c.score, c.best), c.level) << c.score << "/" << c.best;
}

}  // namespace
}  // namespace veltrane
