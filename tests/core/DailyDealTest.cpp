/*
 * Checks how a calendar day is written as text and read back, how a day gives a seed, and how
 * seconds since 1970 map to a day.
 */
#include "core/types/DailyDeal.h"

#include <gtest/gtest.h>

#include <set>

namespace veltrane {
namespace {

TEST(DailyDeal, DayKeysRoundTripAndRefuseWhatIsNoDay) {
    EXPECT_EQ(DayKey({2026, 12, 24}), "2026-12-24");
    EXPECT_EQ(ParseDayKey("2026-12-24"), (CalendarDay{2026, 12, 24}));
    EXPECT_EQ(ParseDayKey("2028-02-29"), (CalendarDay{2028, 2, 29}));
    // 2100 divides by 100 but not by 400, so it has no 29 February. 1999-12-31 is a real date and
    // is refused all the same.
    for (const char* bad : {"2026-02-29", "2100-02-29", "2026-13-01", "2026-00-10", "2026-12-32", "2026-1-01",
                            "2026/12/24", "+026-12-24", "2026-12-24 ", "", "1999-12-31"})
        EXPECT_FALSE(ParseDayKey(bad)) << bad;
}

TEST(DailyDeal, SeedsAreFixedPerDayAndDifferAcrossDays) {
    EXPECT_EQ(DailySeed({2026, 12, 24}), DailySeed(*ParseDayKey("2026-12-24")));
    std::set<uint64_t> seeds;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= DaysInMonth(2026, month); ++day) seeds.insert(DailySeed({2026, month, day}));
    // 2026 has 365 days, so a smaller set means that two days share a seed.
    EXPECT_EQ(seeds.size(), 365u);
}

TEST(DailyDeal, TheDayIsTheUtcCalendarDay) {
    EXPECT_EQ(DayOf(0), (CalendarDay{1970, 1, 1}));
    EXPECT_EQ(DayOf(1798156799), (CalendarDay{2026, 12, 24}));  // 23:59:59 UTC
    // 1798156800 is 20812 times 86400, so the day changes on exactly this second.
    EXPECT_EQ(DayOf(1798156800), (CalendarDay{2026, 12, 25}));
}

}  // namespace
}  // namespace veltrane
