#pragma once
// The leaderboard panel of the main menu: each time it is enabled it shows the list of the
// difficulty held by GameHolder (or the day's daily board); its tabs switch the board.
#include "core/types/Difficulty.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

#include <vector>

namespace veltrane {

class LeaderboardPanel : public rt::Component {
public:
    rt::Ref<BestPlayersList> bestPlayersList;
    /// One marker per difficulty (index = Difficulty value), then the daily's, shown under the
    /// chosen tab.
    std::vector<rt::Ref<rt::GameObject>> tabMarks;

    /// A tab: holds the difficulty and shows its list.
    void ShowDifficulty(Difficulty d);
    /// The daily tab: today's daily board.
    void ShowDaily();

protected:
    void OnEnable() override;

private:
    /// Marks the tab at index (the difficulties, then the daily).
    void MarkTab(size_t index);
};

}  // namespace veltrane
