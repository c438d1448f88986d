#include "presentation/stats/StatisticsPanel.h"

#include <algorithm>
#include <ctime>

#include "core/flow/DailyCalendar.h"
#include "core/flow/GameHolder.h"
#include "profile/LoginManager.h"
#include "runtime/DataFolder.h"
#include "runtime/World.h"

namespace veltrane {

void StatisticsPanel::OnEnable() {
    record = PlayStatistics::Load(GetWorld().Data());
    streak = DailyStreak::Load(GetWorld().Data());
    if (MonthCalendar* c = calendar.Get()) c->Show(record, streak, daily::Today(GetWorld()));
    if (rowY.empty())
        for (const GameRow& r : rows) rowY.push_back(r.row ? r.row->LocalPosition().y : 0.0f);
    ShowMode(ModeName(GameHolder::CurrentMode(GetWorld())));
}

void StatisticsPanel::OpenReplay(size_t row) {
    // A row without a replay, or a panel without a viewer, ignores the tap.
    if (row < rows.size() && !rows[row].replayFile.empty() && openReplay) openReplay(rows[row].replayFile);
}

std::string StatisticsPanel::WhenText(int64_t endedAt) {
    const std::time_t moment = static_cast<std::time_t>(endedAt);
    std::tm utc{};
    gmtime_r(&moment, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &utc);
    return text;
}

int64_t StatisticsPanel::AchievementsOf(const std::string& modeName, const ModeTotals& totals) const {
    // A difficulty's achievements are the player's record (earned in any game on that board);
    // the daily counts those first earned in a daily game.
    const auto difficulty = ParseDifficulty(modeName);
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (!difficulty || !login || !login->localUser) return totals.achievements;
    const auto it = login->localUser->achievements.find(*difficulty);
    return it == login->localUser->achievements.end() ? 0 : static_cast<int64_t>(it->second.size());
}

void StatisticsPanel::ShowMode(const std::string& modeName) {
    shown = modeName;
    const ModeTotals totals = record.Totals(modeName);
    const int64_t values[] = {totals.played,         totals.Average(), totals.best,
                              totals.longestCascade, totals.nines,     AchievementsOf(modeName, totals)};
    for (size_t i = 0; i < figures.size() && i < std::size(values); ++i)
        if (rt::Text* t = figures[i].Get()) t->text = std::to_string(values[i]);

    const std::vector<FinishedGame> games = record.Recent(modeName);
    // The plot shows the newest games that fit, oldest on the left.
    const size_t shownCount = std::min(games.size(), bars.size());
    const size_t first = games.size() - shownCount;
    int32_t top = 1;
    for (size_t i = first; i < games.size(); ++i) top = std::max(top, games[i].score);
    const size_t offset = bars.size() - shownCount;  // the newest game on the right edge
    for (size_t i = 0; i < bars.size(); ++i) {
        rt::GameObject* bar = bars[i].Get();
        if (!bar) continue;
        bar->SetActive(i >= offset);
        if (i < offset) continue;
        const float share = static_cast<float>(games[first + i - offset].score) / static_cast<float>(top);
        const float height = std::max(6.0f, barMaxHeight * share);
        rt::Vec3 at = bar->LocalPosition();
        at.y = barBaseY + height / 2;
        bar->SetLocalPosition(at);
        bar->SetSize({barWidth, height});
    }

    const bool isDaily = modeName == "Daily";
    if (rt::GameObject* c = calendar ? calendar->Object() : nullptr) c->SetActive(isDaily);
    for (auto& part : plotParts)
        if (rt::GameObject* o = part.Get()) o->SetActive(!isDaily);
    // Under the calendar, the latest games take the last rows' places.
    const size_t rowCount = isDaily && calendar ? std::min(dailyRows, rows.size()) : rows.size();
    for (size_t i = 0; i < rows.size(); ++i) {
        GameRow& r = rows[i];
        if (rt::GameObject* o = r.row.Get(); o && i + rows.size() - rowCount < rowY.size()) {
            rt::Vec3 at = o->LocalPosition();
            at.y = rowY[i + rows.size() - rowCount];
            o->SetLocalPosition(at);
        }
        const bool has = i < games.size() && i < rowCount;
        if (rt::GameObject* o = r.row.Get()) o->SetActive(has);
        if (!has) continue;
        const FinishedGame& g = games[games.size() - 1 - i];
        if (rt::Text* t = r.when.Get()) t->text = WhenText(g.endedAt);
        if (rt::Text* t = r.score.Get()) t->text = std::to_string(g.score);
        const bool playable = openReplay && !g.replay.empty() && GetWorld().Data().Exists(g.replay);
        r.replayFile = playable ? g.replay : std::string();
        if (rt::GameObject* slot = r.replaySlot.Get())
            slot->SetActive(playable);
        else if (rt::Button* b = r.replay.Get())
            b->Object()->SetActive(playable);
    }
    if (rt::GameObject* note = emptyNote.Get()) note->SetActive(games.empty());
    modeShown.Invoke(modeName);
    RequestFrame();
}

}  // namespace veltrane
