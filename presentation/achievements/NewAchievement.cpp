#include "presentation/achievements/NewAchievement.h"

#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "presentation/achievements/PathScript.h"
#include "profile/LoginManager.h"

namespace veltrane {

void NewAchievement::ShowAchievement(int achieved) {
    const LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (auto* t = playerName.Get()) t->text = login && login->user ? login->user->displayName : "";
    rt::GameObject* paths = pathPanel.Get();
    if (!paths) return;
    const Difficulty d = GameHolder::CurrentDifficulty(GetWorld());
    const size_t count = Parameters::Current(GetWorld()).achievements.size();
    for (size_t i = 0; i < count; ++i) {
        const int n = 3 + static_cast<int>(i);
        rt::GameObject* child = paths->Child(i);
        auto* path = child ? child->GetComponent<PathScript>() : nullptr;
        if (!path) continue;
        if (n == achieved) {
            path->JustAchieved(n);
        } else if (login && login->localUser && login->localUser->HasAchievement(d, n)) {
            path->SetDisplay(n);
        }
    }
}

}  // namespace veltrane
