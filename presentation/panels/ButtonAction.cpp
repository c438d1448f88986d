/*
 * Ties a derived class's action to the click of the Button on the same object.
 */
#include "presentation/panels/ButtonAction.h"

#include "runtime/GameObject.h"

namespace veltrane {

void ButtonAction::Bind() {
    // Awake and OnEnable both come here; a live binding is kept, so one click does not act twice.
    if (click.Active() && button) return;
    rt::Button* b = Object()->GetComponent<rt::Button>();
    if (!b) return;
    button = b;
    click = b->onClick.Subscribe([this] {
        if (IsActiveAndEnabled()) OnClicked();
    });
}

bool ButtonAction::Unbind() {
    const bool present = static_cast<bool>(button);
    click.Reset();
    button.Reset();
    return present;
}

}  // namespace veltrane
