#include "presentation/leaderboard/LeaderboardPanel.h"

#include "core/flow/GameHolder.h"

namespace veltrane {

void LeaderboardPanel::MarkTab(Difficulty d) {
    for (size_t i = 0; i < tabMarks.size(); ++i)
        if (rt::GameObject* mark = tabMarks[i].Get()) mark->SetActive(static_cast<int>(i) == static_cast<int>(d));
}

void LeaderboardPanel::OnEnable() {
    MarkTab(GameHolder::CurrentDifficulty());
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(GameHolder::CurrentDifficulty());
}

void LeaderboardPanel::ShowDifficulty(Difficulty d) {
    if (GameHolder* holder = GameHolder::instance.Get()) holder->difficulty = d;
    MarkTab(d);
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(d);
}

}  // namespace veltrane
