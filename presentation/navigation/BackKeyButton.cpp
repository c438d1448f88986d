#include "presentation/navigation/BackKeyButton.h"

#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void BackKeyButton::HandleBack(rt::World& world) {
    rt::Button* top = nullptr;
    world.ForEachObject([&](rt::GameObject* o) {
        if (!o->ActiveInHierarchy()) return;
        auto* marker = o->GetComponent<BackKeyButton>();
        auto* button = o->GetComponent<rt::Button>();
        if (marker && marker->Enabled() && button && button->Enabled() && button->interactable) top = button;
    });
    if (top) {
        top->Click();
    } else if (world.ActiveScreenName() == menuScreen) {
        world.RequestQuit();
    } else if (world.HasScreen(menuScreen)) {
        world.LoadScreen(menuScreen);
    } else {
        world.RequestQuit();
    }
}

}  // namespace veltrane
