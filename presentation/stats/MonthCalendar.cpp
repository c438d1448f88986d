#include "presentation/stats/MonthCalendar.h"

#include <algorithm>
#include <climits>
#include <string>

#include "runtime/World.h"

namespace veltrane {
namespace {

/// Monday 0 … Sunday 6 of the month's first day.
int FirstWeekday(int year, int month) {
    // 1970-01-01 was a Thursday.
    const int32_t n = DayNumber({year, month, 1});
    return static_cast<int>(((n % 7) + 7 + 3) % 7);
}

rt::Color Faded(rt::Color c, uint8_t alpha) {
    c.a = static_cast<uint8_t>(c.a * alpha / 255);
    return c;
}

}  // namespace

int MonthCalendar::Level(int32_t score, int32_t best) {
    if (best <= 0 || score >= best) return kLevels;
    if (score <= 0) return 1;
    // (0, 1/4] is 1, … (3/4, 1] is 4: only the best quarter is gold.
    const int64_t quarter = (static_cast<int64_t>(score) * kLevels + best - 1) / best;
    return static_cast<int>(std::clamp<int64_t>(quarter, 1, kLevels));
}

void MonthCalendar::Show(const PlayStatistics& stats, const DailyStreak& streak, const CalendarDay& day) {
    record = stats;
    today = day;
    lastMonth = MonthIndex(today.year, today.month);
    firstMonth = lastMonth;
    const std::vector<CalendarDay> days = record.DailyDays();
    // The shades' scale: the best of the days up to today, none ahead of the clock.
    dailyBest = 0;
    const int32_t now = IsValidDay(today) ? DayNumber(today) : INT32_MAX;
    for (const CalendarDay& d : days)
        if (DayNumber(d) <= now) dailyBest = std::max(dailyBest, record.DailyResult(d).value_or(0));
    if (!days.empty()) firstMonth = std::min(firstMonth, MonthIndex(days.front().year, days.front().month));
    if (LocalizedText* line = streakLine.Get()) {
        const StreakFigures figures = streak.Figures(today);
        line->SetArgs({std::to_string(figures.current), std::to_string(figures.best)});
    }
    ShowMonth(today.year, today.month);
}

void MonthCalendar::StepMonth(int delta) {
    const int32_t target = MonthIndex(year, month) + delta;
    ShowMonth(target / 12, target % 12 + 1);
}

void MonthCalendar::ShowMonth(int y, int m) {
    if (m < 1 || m > 12) return;
    const int32_t index = MonthIndex(y, m);
    if (index < firstMonth || index > lastMonth) return;
    year = y;
    month = m;
    if (LocalizedText* t = title.Get()) {
        t->key = "month_" + std::to_string(month);
        t->SetArgs({std::to_string(year)});
    }
    if (rt::GameObject* b = previous.Get()) b->SetActive(index > firstMonth);
    if (rt::GameObject* b = next.Get()) b->SetActive(index < lastMonth);
    const int offset = FirstWeekday(year, month);
    const int days = DaysInMonth(year, month);
    for (size_t i = 0; i < cells.size(); ++i) {
        const int day = static_cast<int>(i) - offset + 1;
        if (rt::GameObject* o = cells[i].object.Get()) o->SetActive(day >= 1 && day <= days);
        if (rt::Text* t = cells[i].number.Get()) t->text = std::to_string(day);
    }
    Paint(Theme::Current(GetWorld()));
    TurnArrows();
    RequestFrame();
}

MonthCalendar::DayLook MonthCalendar::LookOf(int day) const {
    DayLook look;
    const CalendarDay d{year, month, day};
    if (!IsValidDay(d)) return look;
    const int32_t n = DayNumber(d), now = IsValidDay(today) ? DayNumber(today) : n;
    look.today = n == now;
    look.ahead = n > now;
    // A day ahead of the clock shows nothing it may hold.
    if (const auto score = record.DailyResult(d); score && !look.ahead) look.level = Level(*score, dailyBest);
    return look;
}

void MonthCalendar::Paint(const Palette& palette) {
    const int offset = FirstWeekday(year, month);
    for (size_t i = 0; i < cells.size(); ++i) {
        const DayLook look = LookOf(static_cast<int>(i) - offset + 1);
        const Cell& c = cells[i];
        // From the well's colour to the accent's full strength, a quarter at a time.
        const float shade = static_cast<float>(look.level) / kLevels;
        if (rt::Image* face = c.face.Get())
            face->color = look.level > 0 ? rt::LerpColor(palette.inset, palette.accent, shade)
                                         : Faded(palette.inset, look.ahead ? 110 : 255);
        if (rt::Text* number = c.number.Get())
            number->color = look.level > kLevels / 2 ? palette.accentText
                            : look.level > 0         ? palette.text
                                                     : Faded(palette.textSoft, look.ahead ? 110 : 255);
        if (rt::GameObject* mark = c.todayMark.Get()) {
            mark->SetActive(look.today);
            if (auto* ring = mark->GetComponent<rt::Image>()) ring->color = palette.text;
        }
    }
}

void MonthCalendar::TurnArrows() {
    // The icon points left as drawn; mirrored, the layout negates the turn as well.
    arrowsMirrored = Object()->LayoutMirrored();
    if (rt::GameObject* icon = previousIcon.Get()) icon->SetLocalRotation(arrowsMirrored ? 180.0f : 0.0f);
    if (rt::GameObject* icon = nextIcon.Get()) icon->SetLocalRotation(arrowsMirrored ? 0.0f : 180.0f);
}

void MonthCalendar::Start() {
    ThemeFollowing::Start();
    TurnArrows();
}

void MonthCalendar::Update() {
    ThemeFollowing::Update();
    if (Object()->LayoutMirrored() != arrowsMirrored) TurnArrows();
}

void MonthCalendar::ApplyPalette(const Palette& palette) { Paint(palette); }

}  // namespace veltrane
