#include "presentation/achievements/MyAchievementsPanel.h"

#include "core/flow/GameHolder.h"
#include "profile/LoginManager.h"

namespace veltrane {

void MyAchievementsPanel::OnEnable() {
    const LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (auto* t = userNameText.Get())
        t->text = login && login->localUser && login->localUser->displayName ? *login->localUser->displayName : "";
}

Difficulty MyAchievementsPanel::ShownDifficulty() const {
    return shown ? *shown : GameHolder::CurrentDifficulty(GetWorld());
}

void MyAchievementsPanel::ShowNewAchivement(int achievement) {
    const int index = achievement - 3;
    if (index < 0 || index >= static_cast<int>(aItems.size())) return;
    if (auto* item = aItems[static_cast<size_t>(index)].Get()) item->SetNewAchievement();
    if (auto* banner = newBanner.Get()) {
        banner->SetActive(true);
        if (auto* h = hint.Get()) h->SetActive(false);
    }
    if (LoginManager* login = LoginManager::Instance(GetWorld()).Get())
        login->UpdateAchievements(GameHolder::CurrentDifficulty(GetWorld()), achievement);
}

void MyAchievementsPanel::ShowDifficulty(Difficulty difficulty) {
    // Set before the refresh, since each row asks ShownDifficulty while it redraws.
    shown = difficulty;
    for (auto& item : aItems)
        if (auto* one = item.Get()) one->Refresh();
    difficultyShown.Invoke(difficulty);
}

}  // namespace veltrane
