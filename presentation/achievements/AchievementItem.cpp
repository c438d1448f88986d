#include "presentation/achievements/AchievementItem.h"

#include "core/flow/GameHolder.h"
#include "presentation/achievements/MyAchievementsPanel.h"
#include "profile/LoginManager.h"

namespace veltrane {

Difficulty AchievementItem::ShownDifficulty() const {
    if (const auto* panel = Object()->GetComponentInParent<MyAchievementsPanel>()) return panel->ShownDifficulty();
    return GameHolder::CurrentDifficulty(GetWorld());
}

bool AchievementItem::Earned() const {
    const LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    return login && login->localUser && login->localUser->HasAchievement(ShownDifficulty(), myAchievement);
}

void AchievementItem::Start() {
    // For N = 3 this covers i = 0 to 5, hiding the labels 1 to 6 and leaving 7, 8 and 9.
    for (int i = 0; i <= 8 - myAchievement && i < static_cast<int>(piece.size()); ++i)
        if (auto* p = piece[static_cast<size_t>(i)].Get()) p->HideLabel();
    if (auto* mark = earnedMark.Get()) mark->SetActive(false);
    if (Earned()) Deploy(false, delay, length);
}

void AchievementItem::SetNewAchievement() { Deploy(true, delay, length); }

void AchievementItem::Deploy(bool animate, float deployDelay, float deployLength) {
    for (auto& p : piece)
        if (auto* one = p.Get()) one->SetUp(myAchievement, animate, deployDelay, deployLength);
    if (rt::GameObject* mark = earnedMark.Get()) {
        if (!animate) {
            mark->SetActive(true);
        } else {
            rt::Ref<rt::GameObject> ref(mark);
            // With N = 3 and both times 0.15 the mark appears after 0.6 s: the 9 flashes at 0.45
            // and reaches full swell 0.15 later.
            Invoke(
                [ref] {
                    if (auto* m = ref.Get()) m->SetActive(true);
                },
                static_cast<float>(myAchievement) * deployDelay + deployLength);
        }
    }
}

void AchievementItem::Refresh() {
    // Clearing must come before Deploy, because it stops the very coroutines Deploy starts.
    for (auto& p : piece)
        if (auto* one = p.Get()) one->Clear();
    if (auto* mark = earnedMark.Get()) mark->SetActive(false);
    if (Earned()) Deploy(false, delay, length);
}

}  // namespace veltrane
