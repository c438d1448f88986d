// The daily streak record: runs of UTC days, what counts as current and best, and what a file
// may hold.
#include "core/stats/DailyStreak.h"
#include "tests/support/LoggedErrors.h"

#include <gtest/gtest.h>

#include "core/stats/PlayStatistics.h"
#include "runtime/DataFolder.h"
#include "runtime/headless/TestWorld.h"

namespace veltrane::testing {
namespace {

CalendarDay Day(const char* key) { return *ParseDayKey(key); }

TEST(DailyStreak, CountsConsecutiveUtcDays) {
    struct Case {
        const char* what;
        std::vector<const char*> played;
        const char* today;
        StreakFigures expected;
    };
    const Case cases[] = {
        {"nothing played", {}, "2027-01-02", {0, 0}},
        {"across a month end", {"2027-01-30", "2027-01-31", "2027-02-01"}, "2027-02-01", {3, 3}},
        {"across a year end", {"2026-12-30", "2026-12-31", "2027-01-01"}, "2027-01-01", {3, 3}},
        {"across a leap day", {"2028-02-28", "2028-02-29", "2028-03-01"}, "2028-03-01", {3, 3}},
        {"a missed day ends a run", {"2027-03-01", "2027-03-02", "2027-03-04"}, "2027-03-04", {1, 2}},
        {"yesterday's run lives until today ends", {"2027-03-01", "2027-03-02"}, "2027-03-03", {2, 2}},
        {"two days without a daily end it", {"2027-03-01", "2027-03-02"}, "2027-03-04", {0, 2}},
        {"days in any order join up", {"2027-05-03", "2027-05-01", "2027-05-02"}, "2027-05-03", {3, 3}},
        {"a day twice is one day", {"2027-05-01", "2027-05-01"}, "2027-05-01", {1, 1}},
        {"an earlier day closes a gap", {"2027-04-01", "2027-04-03", "2027-04-04", "2027-04-02"}, "2027-04-04", {4, 4}},
    };
    for (const Case& c : cases) {
        DailyStreak streak;
        for (const char* d : c.played) streak.Add(Day(d), Day(c.today));
        EXPECT_EQ(streak.Figures(Day(c.today)), c.expected) << c.what;
        std::string error;
        const auto back = DailyStreak::FromJson(streak.ToJson(), error);
        ASSERT_TRUE(back) << c.what << ": " << error;
        EXPECT_EQ(*back, streak) << c.what;
    }
}

TEST(DailyStreak, ADayInTheFutureIsNotTrusted) {
    DailyStreak streak;
    ASSERT_TRUE(streak.Add(Day("2027-01-01"), Day("2027-01-02")));
    ASSERT_TRUE(streak.Add(Day("2027-01-02"), Day("2027-01-02")));
    EXPECT_FALSE(streak.Add(Day("2027-01-03"), Day("2027-01-02"))) << "a game over never records tomorrow";
    EXPECT_FALSE(streak.Played(Day("2027-01-03")));

    // A file whose run reaches past today (the clock set back since, or edited by hand): only
    // the days up to today count, and nothing ahead of it.
    std::string error;
    const auto edited = DailyStreak::FromJson(
        R"({"version":1,"bestDropped":0,"runs":[["2026-12-28","2027-01-20"],["2027-02-01","2027-03-30"]]})", error);
    ASSERT_TRUE(edited) << error;
    EXPECT_EQ(edited->Figures(Day("2027-01-02")), (StreakFigures{6, 6}));
    EXPECT_EQ(edited->Figures(Day("2026-12-01")), (StreakFigures{0, 0}));
    // The clock right again: the days really played are all still there.
    EXPECT_EQ(edited->Figures(Day("2027-01-21")), (StreakFigures{24, 24}));
}

TEST(DailyStreak, KeepsTheBestOfRunsItNoLongerHolds) {
    DailyStreak streak;
    const int32_t start = DayNumber(Day("2020-01-01"));
    // A long run first, then more single days (every other day) than the record keeps.
    for (int i = 0; i < 10; ++i) streak.Add(DayOfNumber(start + i), Day("2030-01-01"));
    for (size_t i = 0; i < DailyStreak::kRunsKept; ++i)
        streak.Add(DayOfNumber(start + 20 + 2 * static_cast<int32_t>(i)), Day("2030-01-01"));
    EXPECT_FALSE(streak.Played(Day("2020-01-01"))) << "the oldest run left";
    EXPECT_EQ(streak.Figures(Day("2030-01-01")).best, 10) << "its length did not";
    EXPECT_LE(streak.ToJson().size(), DailyStreak::kMaxFileBytes);
    std::string error;
    EXPECT_TRUE(DailyStreak::FromJson(streak.ToJson(), error)) << error;
}

TEST(DailyStreak, ReadsOnlyWhatItWrites) {
    const std::pair<const char*, const char*> damaged[] = {
        {"not JSON", R"({"version":1,)"},
        {"another version", R"({"version":2,"bestDropped":0,"runs":[]})"},
        {"no runs", R"({"version":1,"bestDropped":0})"},
        {"a negative best", R"({"version":1,"bestDropped":-1,"runs":[]})"},
        {"a run of no day", R"({"version":1,"bestDropped":0,"runs":[["2027-02-30","2027-03-01"]]})"},
        {"a run of one end", R"({"version":1,"bestDropped":0,"runs":[["2027-02-01"]]})"},
        {"a run backwards", R"({"version":1,"bestDropped":0,"runs":[["2027-02-05","2027-02-01"]]})"},
        {"runs that touch",
         R"({"version":1,"bestDropped":0,"runs":[["2027-02-01","2027-02-03"],["2027-02-04","2027-02-05"]]})"},
        {"runs out of order",
         R"({"version":1,"bestDropped":0,"runs":[["2027-03-01","2027-03-03"],["2027-02-04","2027-02-05"]]})"},
    };
    for (const auto& [what, text] : damaged) {
        std::string why;
        EXPECT_FALSE(DailyStreak::FromJson(text, why)) << what;
        EXPECT_FALSE(why.empty()) << what;
    }
}

TEST(DailyStreak, ADamagedRecordIsSetAsideAndCountedAgainFromTheStatistics) {
    veltrane::testlog::ExpectLoggedError("streak.json cannot be used");
    veltrane::testlog::ExpectLoggedError("is not usable");
    rt::TestWorld tw;
    PlayStatistics stats;
    for (const char* d : {"2026-12-30", "2026-12-31", "2027-01-01"})
        stats.Add({DailyMode(Day(d)), 100, 1, 0, 0, 0, ""});
    ASSERT_TRUE(stats.Save(tw.Data()));

    // No record yet (a game from before streaks were kept): the statistics' days are taken.
    EXPECT_EQ(DailyStreak::Load(tw.Data()).Figures(Day("2027-01-02")), (StreakFigures{3, 3}));

    ASSERT_TRUE(tw.Data().Write(DailyStreak::kFileName, R"({"version":1,"runs":"many"})"));
    const DailyStreak streak = DailyStreak::Record(tw.Data(), Day("2027-01-02"), Day("2027-01-02"));
    EXPECT_TRUE(tw.LogContains("Streak: /streak.json is not usable"));
    EXPECT_EQ(tw.Data().DamagedCopies(DailyStreak::kFileName).size(), 1u);
    EXPECT_EQ(streak.Figures(Day("2027-01-02")), (StreakFigures{4, 4}));
    EXPECT_EQ(DailyStreak::Load(tw.Data()), streak) << "the rebuilt record was written";
    EXPECT_EQ(PlayStatistics::Load(tw.Data()), stats) << "the statistics untouched";
}

}  // namespace
}  // namespace veltrane::testing
