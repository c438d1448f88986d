#pragma once
// The top-players list of a difficulty: the 100 best entries of its leaderboard, highest
// first, the player's own row marked, and the player's own entry appended (without a rank)
// when it is not among them.
#include <functional>
#include <optional>
#include <vector>

#include "core/types/Difficulty.h"
#include "profile/cloud/Account.h"
#include "profile/leaderboard/LeaderBoard.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class BestPlayersList : public rt::Component {
public:
    static constexpr int topCount = 100;

    rt::Ref<rt::GameObject> leaderBoardContentView;
    /// The row template; its object carries a LeaderboardRow.
    rt::TemplatePtr leaderBoardItemTemplate;
    std::vector<LeaderBoard> leaders;
    std::optional<cloud::Account> user;
    Difficulty difficulty = Difficulty::Easy;
    bool show = false;
    std::optional<LeaderBoard> myEntry;
    /// Row spacing in the content view (a scroll list's child lays them out).
    float rowHeight = 80;
    /// Optional: shown while the list is empty (no scores yet, offline, failed).
    rt::Ref<rt::Text> emptyText;
    /// Asks the rating prompt to consider itself; installed by the screen.
    std::function<void()> rateGame;
    /// Names the leaderboard of a difficulty; installed by the screen.
    std::function<std::string(Difficulty)> boardName;

    void PrepareLeaderBoard(Difficulty d);

protected:
    void Update() override;

private:
    void ShowLoading(bool on);
    void AddRow(int rank, const LeaderBoard& entry, bool isMe);
    void Layout();
    void SetEmptyText(const char* key);
    /// Counts requests so that a late answer to an earlier one is dropped.
    int generation = 0;
};

}  // namespace veltrane
