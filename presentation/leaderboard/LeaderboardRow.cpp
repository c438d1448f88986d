/*
 * Fills one row's texts and own-row marker, skipping those that are not set.
 */
#include "presentation/leaderboard/LeaderboardRow.h"

#include "profile/PlayerName.h"

namespace veltrane {

void LeaderboardRow::SetUp(int rank, const std::string& name, int score, bool isMe) {
    // Only negative ranks are blanked: -1 gives an empty text, while 0 would be printed.
    if (rt::Text* t = userRank.Get()) t->text = rank < 0 ? std::string() : std::to_string(rank);
    if (rt::Text* t = displayName.Get()) t->text = CleanPlayerName(name);
    if (rt::Text* t = scoreValue.Get()) t->text = std::to_string(score);
    if (rt::GameObject* m = thatsMe.Get()) m->SetActive(isMe);
}

}  // namespace veltrane
