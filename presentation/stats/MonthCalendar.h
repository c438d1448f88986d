#pragma once
// The daily's month calendar on the statistics screen: a cell per day of one month, weeks from
// Monday, each day whose daily was finished in one of four shades rising to the accent — the
// day's best against the best daily up to today, by quarters — today ringed, days still to come
// faded (and nothing they may hold shown).
// The month steps back to the oldest day the record keeps and forward to today's; in a
// mirrored layout the weeks run from the right and the arrows point the other way.
#include <cstdint>
#include <vector>

#include "core/stats/DailyStreak.h"
#include "core/stats/PlayStatistics.h"
#include "presentation/theme/ThemeFollowing.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizedText.h"

namespace veltrane {

class MonthCalendar : public ThemeFollowing {
public:
    static constexpr int kColumns = 7;
    static constexpr int kCells = 6 * kColumns;
    static constexpr int kLevels = 4;

    struct Cell {
        rt::Ref<rt::GameObject> object;
        rt::Ref<rt::Image> face;
        rt::Ref<rt::Text> number;
        /// The ring around today's cell.
        rt::Ref<rt::GameObject> todayMark;
    };
    /// Row by row, Monday first.
    std::vector<Cell> cells;
    /// "month_1" … "month_12" with the year.
    rt::Ref<LocalizedText> title;
    /// "daily_streak": the current and the best streak.
    rt::Ref<LocalizedText> streakLine;
    rt::Ref<rt::GameObject> previous, next;
    /// The arrows' icons (pointing left as drawn): turned to point away from the month.
    rt::Ref<rt::GameObject> previousIcon, nextIcon;

    /// What one day's cell shows.
    struct DayLook {
        /// The shade of the cell, 1 … kLevels (the accent itself); 0 when no daily of the day was finished.
        int level = 0;
        bool today = false;
        bool ahead = false;
        friend bool operator==(const DayLook&, const DayLook&) = default;
    };

    /// Takes the records and today, and shows today's month.
    void Show(const PlayStatistics& record, const DailyStreak& streak, const CalendarDay& today);
    /// Shows a month within the months the record reaches (others are ignored).
    void ShowMonth(int year, int month);
    /// One month back (-1) or forward (+1).
    void StepMonth(int delta);
    int ShownYear() const { return year; }
    int ShownMonth() const { return month; }
    DayLook LookOf(int day) const;
    /// The shade of a score against the best: the quarter of the best it reaches, 1 … kLevels.
    static int Level(int32_t score, int32_t best);

protected:
    void Start() override;
    void Update() override;
    void ApplyPalette(const Palette& palette) override;

private:
    int32_t MonthIndex(int y, int m) const { return y * 12 + (m - 1); }
    void Paint(const Palette& palette);
    void TurnArrows();

    PlayStatistics record;
    CalendarDay today;
    int32_t dailyBest = 0;
    /// The months that can be shown, as year * 12 + month - 1.
    int32_t firstMonth = 0, lastMonth = 0;
    int year = 1970, month = 1;
    bool arrowsMirrored = false;
};

}  // namespace veltrane
