#pragma once
// The leaderboard panel of the main menu: each time it is enabled it shows the list of the
// difficulty held by GameHolder; its tabs switch the difficulty.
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
    /// One marker per difficulty (index = Difficulty value), shown under the chosen tab.
    std::vector<rt::Ref<rt::GameObject>> tabMarks;

    /// A tab: holds the difficulty and shows its list.
    void ShowDifficulty(Difficulty d);

protected:
    void OnEnable() override;

private:
    void MarkTab(Difficulty d);
};

}  // namespace veltrane
