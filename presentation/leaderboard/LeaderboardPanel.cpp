#include "presentation/leaderboard/LeaderboardPanel.h"

#include "core/flow/GameHolder.h"

namespace veltrane {

void LeaderboardPanel::OnEnable() {
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(GameHolder::CurrentDifficulty());
}

void LeaderboardPanel::ShowDifficulty(Difficulty d) {
    if (GameHolder* holder = GameHolder::instance.Get()) holder->difficulty = d;
    if (BestPlayersList* list = bestPlayersList.Get()) list->PrepareLeaderBoard(d);
}

}  // namespace veltrane
