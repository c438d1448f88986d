// The statistics panel: a tab per difficulty and one for the daily deal, six figures, a plot of
// the recent scores (the daily: its month calendar and streak) and the latest games with their
// replays.
#include <string>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/StatisticsPanel.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/kit/TabMarker.h"
#include "presentation/replay/WatchReplay.h"
#include "presentation/stats/MonthCalendar.h"
#include "presentation/stats/StatisticsPanel.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

struct Texts {
    const char* title = "statistics";
    const char* recent = "stats_recent";
    const char* none = "stats_none";
    const char* replay = "stats_replay";
    const char* close = "close";
    /// The figures' captions, in the panel's order.
    const char* figures[6] = {"stats_played",  "stats_average", "stats_best",
                              "stats_cascade", "stats_nines",   "stats_achievements"};
    /// The tabs: the three difficulties' words and the daily's.
    const char* tabs[4] = {"easy", "normal", "hard", "daily"};
    /// The calendar's month ("month_1" … with the year), weekdays from Monday, and streak.
    const char* month = "month_1";
    const char* weekdays[7] = {"weekday_1", "weekday_2", "weekday_3", "weekday_4",
                               "weekday_5", "weekday_6", "weekday_7"};
    const char* streak = "daily_streak";
};

constexpr float kTabX[4] = {-330, -110, 110, 330};
constexpr int kBars = 40;
constexpr int kRows = 4;
constexpr float kDayPitchX = 118;
constexpr float kDayPitchY = 60;

/// The daily's month: its title between two arrows, the weekdays, six weeks of days and the
/// streak, where the other modes have their plot.
MonthCalendar* MakeCalendar(rt::GameObject* window, const Texts& texts) {
    rt::World& w = window->GetWorld();
    rt::GameObject* root = w.CreateObject("Calendar", window);
    auto* calendar = root->AddComponent<MonthCalendar>();
    rt::Ref<MonthCalendar> ref(calendar);
    calendar->title = kit::MakeLocalizedLabel(root, "Month", texts.month, Theme::bodySize, &Palette::text, {0, 28},
                                              {640, 60}, false, {""})
                          ->Object()
                          ->GetComponent<LocalizedText>();
    const float arrowX[2] = {-380, 380};
    for (int side = 0; side < 2; ++side) {
        rt::GameObject* arrow =
            kit::MakeIconButton(root, side == 0 ? "PreviousMonth" : "NextMonth", "arrow_left", {arrowX[side], 28}, 72);
        arrow->GetComponent<rt::Button>()->onClick.AddListener([ref, side] {
            if (auto* c = ref.Get()) c->StepMonth(side == 0 ? -1 : 1);
        });
        (side == 0 ? calendar->previous : calendar->next) = arrow;
        (side == 0 ? calendar->previousIcon : calendar->nextIcon) = arrow->FindChild("Icon");
    }
    for (int d = 0; d < MonthCalendar::kColumns; ++d)
        kit::MakeLocalizedLabel(root, "Weekday" + std::to_string(d + 1), texts.weekdays[d], Theme::captionSize * 0.75f,
                                &Palette::textSoft, {kDayPitchX * (static_cast<float>(d) - 3), -20}, {110, 36}, false);
    for (int i = 0; i < MonthCalendar::kCells; ++i) {
        const rt::Vec2 at{kDayPitchX * (static_cast<float>(i % 7) - 3), -68 - kDayPitchY * static_cast<float>(i / 7)};
        rt::GameObject* cell = w.CreateObject("Day" + std::to_string(i), root);
        cell->SetLocalPosition({at.x, at.y, 0});
        MonthCalendar::Cell c;
        c.object = cell;
        // The ring of today behind the day's face; the painter gives both their colours.
        rt::Image* ring = kit::MakeBox(cell, "Today", {0, 0}, {kDayPitchX - 4, kDayPitchY - 2}, rt::Color{}, 18);
        ring->raycastTarget = false;
        c.todayMark = ring->Object();
        rt::Image* face = kit::MakeBox(cell, "Face", {0, 0}, {kDayPitchX - 16, kDayPitchY - 10}, rt::Color{}, 14);
        face->raycastTarget = false;
        c.face = face;
        rt::Text* number =
            kit::MakeLabel(face->Object(), "Number", "", Theme::captionSize * 0.8f, rt::Color{}, {0, 0}, {96, 44});
        number->bold = true;
        c.number = number;
        calendar->cells.push_back(c);
    }
    calendar->streakLine = kit::MakeLocalizedLabel(root, "Streak", texts.streak, Theme::captionSize, &Palette::text,
                                                   {0, -426}, {880, 48}, false, {"0", "0"})
                               ->Object()
                               ->GetComponent<LocalizedText>();
    root->SetActive(false);
    return calendar;
}

}  // namespace

rt::TemplatePtr StatisticsPanelTemplate() {
    return rt::MakeTemplate("StatisticsPanel", [](rt::GameObject& root) {
        const Texts texts;
        rt::World& w = root.GetWorld();
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {980, 1680}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Title", texts.title, Theme::headingSize, &Palette::text, {0, 744}, {880, 100});
        auto* panel = root.AddComponent<StatisticsPanel>();
        rt::Ref<StatisticsPanel> ref(panel);
        // A game of the list plays back on the game screen; closing it comes back to these
        // statistics, on the mode the game was chosen from.
        panel->openReplay = [world = &w, ref](const std::string& file) {
            const std::string mode = ref ? ref->ShownMode() : std::string();
            WatchReplayFile(*world, file, kMainMenuScreen, [mode](rt::World& back) {
                rt::GameObject* canvas = back.FindWithTag("Canvas");
                if (!canvas) return;
                rt::GameObject* again = back.Instantiate(StatisticsPanelTemplate(), canvas);
                if (auto* p = again->GetComponent<StatisticsPanel>(); p && !mode.empty()) p->ShowMode(mode);
            });
        };

        const auto& modes = PlayStatistics::ModeNames();
        for (size_t i = 0; i < modes.size() && i < 4; ++i) {
            kit::ButtonStyle style = kit::SecondaryButton();
            style.edge = {};
            style.textSize = Theme::captionSize;
            rt::GameObject* tab =
                kit::MakeTextButton(window, "Tab" + modes[i], texts.tabs[i], {kTabX[i], 610}, {216, 90}, style);
            // Edgeless, the tab lends its label nearly all its width: every mode's word at one size.
            tab->FindChild("Label")->SetSize({200, 70});
            tab->GetComponent<rt::Button>()->onClick.AddListener([ref, mode = modes[i]] {
                if (auto* p = ref.Get()) p->ShowMode(mode);
            });
        }
        kit::TabMarker* tabs = kit::MakeTabMarker(window, {kTabX[0], kTabX[1], kTabX[2], kTabX[3]}, 556, 160);
        // The page is a mode's name; its tab is its place among the modes.
        auto tabOf = [](const std::string& mode) {
            const auto& names = PlayStatistics::ModeNames();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == mode) return static_cast<int>(i);
            return -1;
        };
        tabs->current = [ref, tabOf] {
            const StatisticsPanel* p = ref.Get();
            return p ? tabOf(p->ShownMode()) : -1;
        };
        tabs->follow =
            panel->modeShown.Subscribe([marker = rt::Ref<kit::TabMarker>(tabs), tabOf](const std::string& mode) {
                if (auto* m = marker.Get()) m->Show(tabOf(mode));
            });

        // Six figures in two columns: the number large, its caption under it.
        for (int i = 0; i < 6; ++i) {
            const rt::Vec2 at{i % 2 == 0 ? -222.0f : 222.0f, 440.0f - 150.0f * static_cast<float>(i / 2)};
            rt::GameObject* card =
                kit::MakeBox(window, std::string("Figure") + std::to_string(i), at, {424, 132}, &Palette::inset, 28)
                    ->Object();
            card->GetComponent<rt::Image>()->raycastTarget = false;
            rt::Text* value =
                kit::MakeLabel(card, "Value", "0", Theme::headingSize, &Palette::text, {0, 18}, {400, 70});
            value->font = "display";
            value->bold = true;
            kit::MakeLocalizedLabel(card, "Caption", texts.figures[i], Theme::captionSize * 0.85f, &Palette::textSoft,
                                    {0, -40}, {400, 40}, false);
            panel->figures.emplace_back(value);
        }

        // The plot of the recent scores: a bar per game, oldest on the left.
        rt::GameObject* recentTitle = kit::MakeLocalizedLabel(window, "RecentTitle", texts.recent, Theme::captionSize,
                                                              &Palette::textSoft, {0, 50}, {880, 50}, false)
                                          ->Object();
        rt::GameObject* plot = kit::MakeBox(window, "Plot", {0, -110}, {880, 250}, &Palette::inset, 28)->Object();
        plot->GetComponent<rt::Image>()->raycastTarget = false;
        panel->barBaseY = -100;
        panel->barMaxHeight = 200;
        panel->barWidth = 15;
        for (int i = 0; i < kBars; ++i) {
            rt::GameObject* b = w.CreateObject("Bar" + std::to_string(i), plot);
            b->SetLocalPosition({-409.5f + 21.0f * static_cast<float>(i), -100, 0});
            b->SetSize({15, 6});
            auto* image = b->AddComponent<rt::Image>(rt::Color{}, "", 4.0f);
            image->raycastTarget = false;
            kit::ApplyPaint(image, &Palette::accent);
            b->SetActive(false);
            panel->bars.emplace_back(b);
        }
        panel->emptyNote =
            kit::MakeLocalizedLabel(plot, "None", texts.none, Theme::captionSize, &Palette::textSoft, {0, 0}, {820, 60})
                ->Object();

        panel->plotParts = {recentTitle, plot};
        panel->calendar = MakeCalendar(window, texts);

        // The latest games, newest first.
        for (int i = 0; i < kRows; ++i) {
            rt::GameObject* row =
                kit::MakeBox(window, "Game" + std::to_string(i), {0, -310.0f - 96.0f * static_cast<float>(i)},
                             {880, 84}, &Palette::inset, 24)
                    ->Object();
            row->GetComponent<rt::Image>()->raycastTarget = false;
            StatisticsPanel::GameRow r;
            r.row = row;
            rt::Text* when =
                kit::MakeLabel(row, "When", "", Theme::captionSize, &Palette::textSoft, {-200, 0}, {420, 60});
            when->alignment = rt::TextAlign::Left;
            r.when = when;
            rt::Text* score = kit::MakeLabel(row, "Score", "", Theme::bodySize, &Palette::text, {90, 0}, {200, 60});
            score->font = "display";
            score->bold = true;
            score->alignment = rt::TextAlign::Right;
            r.score = score;
            kit::ButtonStyle style = kit::PrimaryButton();
            style.textSize = Theme::captionSize * 0.85f;
            // The button and its shadow in one slot, shown only where the game has a replay.
            rt::GameObject* slot = w.CreateObject("ReplaySlot", row);
            rt::GameObject* replay = kit::MakeTextButton(slot, "Replay", texts.replay, {330, 0}, {190, 64}, style);
            replay->GetComponent<rt::Button>()->onClick.AddListener([ref, i] {
                if (auto* p = ref.Get()) p->OpenReplay(static_cast<size_t>(i));
            });
            slot->SetActive(false);
            r.replay = replay->GetComponent<rt::Button>();
            r.replaySlot = slot;
            row->SetActive(false);
            panel->rows.push_back(r);
        }

        rt::GameObject* close = kit::MakeTextButton(window, "Close", texts.close, {0, -740}, {420, Theme::buttonHeight},
                                                    kit::PrimaryButton());
        kit::HidesPanel(close, root);
    });
}

}  // namespace veltrane::screens
