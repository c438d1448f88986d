#pragma once
// The achievements panel: a row per achievement 3 to 9 of one difficulty, the earned ones
// lit. Opened by a new achievement (which then lights number by number) or from the menus;
// it shows the difficulty of the game, and any other through ShowDifficulty.
#include <optional>
#include <vector>

#include "core/flow/IAchievementView.h"
#include "core/types/Difficulty.h"
#include "presentation/achievements/AchievementItem.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class MyAchievementsPanel : public rt::Component, public IAchievementView {
public:
    /// The seven rows, for the achievements 3 to 9 in order.
    std::vector<rt::Ref<AchievementItem>> aItems;
    rt::Ref<rt::Text> userNameText;
    /// Optional: shown in place of `hint` when a new achievement opened the panel.
    rt::Ref<rt::GameObject> newBanner;
    rt::Ref<rt::GameObject> hint;
    /// Raised when another difficulty is shown (the panel's tabs follow it).
    rt::EventChannel<Difficulty> difficultyShown;

    void ShowNewAchivement(int achievement) override;
    void ShowDifficulty(Difficulty difficulty);
    Difficulty ShownDifficulty() const;

protected:
    void OnEnable() override;

private:
    std::optional<Difficulty> shown;
};

}  // namespace veltrane
