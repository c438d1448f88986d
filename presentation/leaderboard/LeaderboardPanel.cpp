#include "presentation/leaderboard/LeaderboardPanel.h"

#include "core/flow/DailyCalendar.h"
#include "core/flow/GameHolder.h"

namespace veltrane {

void LeaderboardPanel::MarkTab(size_t index) {
    for (size_t i = 0; i < tabMarks.size(); ++i)
        if (rt::GameObject* mark = tabMarks[i].Get()) mark->SetActive(i == index);
}

void LeaderboardPanel::OnEnable() {
    // The list names its board from the holder: a daily held shows that day's board.
    const GameMode mode = GameHolder::CurrentMode(GetWorld());
    MarkTab(mode.IsDaily() ? std::size(kDifficultyFacts) : static_cast<size_t>(mode.difficulty));
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(mode.difficulty);
}

void LeaderboardPanel::ShowDifficulty(Difficulty d) {
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) {
        holder->difficulty = d;
        holder->daily.reset();
    }
    MarkTab(static_cast<size_t>(d));
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(d);
}

void LeaderboardPanel::ShowDaily() {
    if (GameHolder* holder = GameHolder::Instance(GetWorld()).Get()) {
        holder->difficulty = kDailyDifficulty;
        holder->daily = daily::Today(GetWorld());
    }
    MarkTab(std::size(kDifficultyFacts));
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(kDailyDifficulty);
}

}  // namespace veltrane
