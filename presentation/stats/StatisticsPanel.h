#pragma once
// The statistics screen: for one mode (a difficulty or the daily deal) the games played, the
// average and best score, the longest cascade, the 9s made and the achievements earned, a
// small plot of the recent scores, and the latest games, each opening its replay when it has
// one; the daily shows its month calendar and streak in the plot's place, above fewer games.
// Read from the local records each time it opens.
#include <functional>
#include <string>
#include <vector>

#include "core/stats/DailyStreak.h"
#include "core/stats/PlayStatistics.h"
#include "presentation/stats/MonthCalendar.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class StatisticsPanel : public rt::Component {
public:
    /// The figures, in this order: played, average, best, longest cascade, 9s, achievements.
    std::vector<rt::Ref<rt::Text>> figures;
    /// The plot's bars, left to right; the newest games take the right-most, oldest first.
    std::vector<rt::Ref<rt::GameObject>> bars;
    float barBaseY = 0;
    float barMaxHeight = 200;
    float barWidth = 16;
    /// The rows of the latest games, newest first: a line of text and a replay button each.
    struct GameRow {
        rt::Ref<rt::GameObject> row;
        rt::Ref<rt::Text> when;
        rt::Ref<rt::Text> score;
        rt::Ref<rt::Button> replay;
        /// Holds the button (and its shadow); shown only where the game has a replay.
        rt::Ref<rt::GameObject> replaySlot;
        /// The replay the row's button opens; empty when it has none.
        std::string replayFile;
    };
    std::vector<GameRow> rows;
    /// The daily's calendar, shown in place of `plotParts`; the daily then lists only its
    /// `dailyRows` latest games, in the last rows' places.
    rt::Ref<MonthCalendar> calendar;
    std::vector<rt::Ref<rt::GameObject>> plotParts;
    size_t dailyRows = 2;
    /// Shown while the mode has no finished game.
    rt::Ref<rt::GameObject> emptyNote;
    /// Plays a replay file of the data folder; none until a viewer is installed (the rows'
    /// replay buttons stay hidden without it).
    std::function<void(const std::string& replayFile)> openReplay;
    /// Raised with the mode's name when another mode is shown (the tabs follow it).
    rt::EventChannel<const std::string&> modeShown;

    /// Shows "Easy", "Normal", "Hard" or "Daily".
    void ShowMode(const std::string& modeName);
    /// The replay button of a row.
    void OpenReplay(size_t row);
    const std::string& ShownMode() const { return shown; }
    const PlayStatistics& Record() const { return record; }
    const DailyStreak& Streak() const { return streak; }

    /// "2026-12-24 13:05" (UTC): when a game ended, as the rows show it.
    static std::string WhenText(int64_t endedAt);

protected:
    void OnEnable() override;

private:
    int64_t AchievementsOf(const std::string& modeName, const ModeTotals& totals) const;
    PlayStatistics record;
    DailyStreak streak;
    /// Where each row rests, top to bottom, as authored.
    std::vector<float> rowY;
    std::string shown = "Easy";
};

}  // namespace veltrane
