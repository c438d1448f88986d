#pragma once
// The top-players list of a difficulty: the 100 best entries of its leaderboard, highest
// first, the player's own row marked, and when the player's own entry is not among them, the
// rows around it: the five above, its own with its rank, the five below (a service that answers
// no rank queries gives the own row alone, without a rank). On today's daily board, once the
// player has an entry on it (has finished today's daily), each top row offers to watch its game. While it loads, a small spinner in its box says so (the panel and
// its buttons stay usable), and one bounded wait ends in the failure message.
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

class LeaderboardRow;

class BestPlayersList : public rt::Component {
public:
    static constexpr int topCount = 100;
    /// Rows shown above and below the player's own when it is not among the top.
    static constexpr int aroundCount = 5;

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
    /// Optional: shown in the box while the list loads; without one the loading overlay shows.
    rt::Ref<rt::GameObject> spinner;
    /// Seconds the list waits for its answer, from the first sign of loading; then it gives up.
    double loadWait = 8;
    /// Asks the rating prompt to consider itself; installed by the screen.
    std::function<void()> rateGame;
    /// Names the leaderboard of a difficulty; installed by the screen.
    std::function<std::string(Difficulty)> boardName;
    /// Where watching a top entry's game comes back to; installed by the screen.
    std::string watchReturnScreen;
    /// The board's keys of `leaders`, in the same order (whose replay a row would play).
    std::vector<std::string> leaderKeys;
    /// The rows of `leaders` as shown (the rows of an earlier answer may still be going).
    std::vector<rt::Ref<LeaderboardRow>> topRows;

    void PrepareLeaderBoard(Difficulty d);
    /// Shows the list as loading before it is asked (the panel's own score is still on its way);
    /// the wait counts from here.
    void ShowWaiting();

protected:
    void Update() override;

private:
    void ShowLoading(bool on);
    LeaderboardRow* AddRow(int rank, const LeaderBoard& entry, bool isMe);
    /// On today's daily board, once the player's own entry is on it: a watch button on each top row.
    void OfferWatching();
    /// Asks the own entry's rank and its neighbours, and lists them under the top.
    void AddRowsAroundOwn(const LeaderBoard& own, int asked);
    void Layout();
    void SetEmptyText(const char* key);
    void GiveUp();
    /// Counts requests so that a late answer to an earlier one is dropped.
    int generation = 0;
    /// While loading: when the wait ends.
    std::optional<double> waitingUntil;
    /// The wait was begun by ShowWaiting, before the list was asked.
    bool askedEarly = false;
};

}  // namespace veltrane
