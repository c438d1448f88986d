/*
 * Checks the name field on each Update, so the button follows the typing without an event; with
 * the default minimum, "ab" disables it and "abc" enables it.
 */
#include "presentation/login/ActivateButton.h"

#include "profile/PlayerName.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void ActivateButton::Update() {
    auto* button = Object()->GetComponent<rt::Button>();
    const rt::TextInput* field = inputField.Get();
    if (!button || !field) return;
    button->interactable = Utf16Length(field->text) >= static_cast<std::size_t>(minLength);
}

}  // namespace veltrane
