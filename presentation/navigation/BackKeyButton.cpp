#include "presentation/navigation/BackKeyButton.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void BackKeyButton::HandleBack(rt::World& world, const rt::TemplatePtr& quitConfirm) {
    // The topmost answer is the last one in drawing order: a panel's close action or a marked
    // button (a panel's close button, the screen's home button).
    rt::Button* topButton = nullptr;
    rt::BackKeyTarget* topTarget = nullptr;
    world.ForEachObject([&](rt::GameObject* o) {
        if (!o->IsAlive() || !o->ActiveInHierarchy()) return;
        if (auto* target = o->GetComponent<rt::BackKeyTarget>(); target && target->Enabled()) {
            topTarget = target;
            topButton = nullptr;
        }
        auto* marker = o->GetComponent<BackKeyButton>();
        auto* button = o->GetComponent<rt::Button>();
        if (marker && marker->Enabled() && button && button->Enabled() && button->interactable) {
            topButton = button;
            topTarget = nullptr;
        }
    });
    if (topButton) {
        topButton->Click();
    } else if (topTarget) {
        topTarget->Press();  // a panel is open: never past it
    } else if (world.ActiveScreenName() == menuScreen) {
        // A desktop game is closed by its window; a key pressed once too often only asks.
        if (rt::GameObject* canvas = world.FindWithTag("Canvas"); canvas && quitConfirm)
            world.Instantiate(quitConfirm, canvas);
    } else if (world.HasScreen(menuScreen)) {
        world.LoadScreen(menuScreen);
    } else {
        world.RequestQuit();
    }
}

}  // namespace veltrane
