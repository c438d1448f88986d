#include "presentation/menu/WelcomePanel.h"

#include "profile/LoginManager.h"
#include "profile/PlayerName.h"
#include "runtime/Tween.h"
#include "runtime/World.h"
#include "settings/LocalizedText.h"

namespace veltrane {

void WelcomePanel::OnEnable() {
    StartCoroutine(ShowName());
    rt::World& world = GetWorld();
    for (std::size_t i = 0; i < playButtons.size(); ++i) {
        rt::GameObject* b = playButtons[i].Get();
        if (!b) continue;
        rt::Vec3 p = b->WorldPosition();
        // The start is a world height but the tween's target is a local one, so restHeights are
        // measured from the button's parent.
        p.y = -1000;
        b->SetWorldPosition(p);
        if (i < restHeights.size()) {
            // Buttons beyond the listed times use the last one, 0.7 seconds by default;
            // slideSeconds must therefore not be empty.
            const float seconds = i < slideSeconds.size() ? slideSeconds[i] : slideSeconds.back();
            world.Tweens().MoveLocalY(b, restHeights[i], seconds);
        }
    }
}

rt::Task WelcomePanel::ShowName() {
    // No greeting without a name.
    if (rt::Text* t = displayNameText.Get()) t->Object()->SetActive(false);
    for (;;) {
        LoginManager* login = LoginManager::Instance(GetWorld()).Get();
        if (login && login->localUser && login->localUser->displayName && !login->localUser->displayName->empty()) {
            const std::string name = CleanPlayerName(*login->localUser->displayName);
            if (rt::Text* t = displayNameText.Get()) {
                if (auto* localized = t->Object()->GetComponent<LocalizedText>())
                    localized->SetArgs({name});
                else
                    t->text = name;
                t->Object()->SetActive(true);
            }
            co_return;
        }
        co_await rt::WaitNextFrame();
    }
}

}  // namespace veltrane
