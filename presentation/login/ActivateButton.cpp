#include "presentation/login/ActivateButton.h"

#include "profile/PlayerName.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void ActivateButton::Start() {
    if (rt::TextInput* field = inputField.Get())
        typed = field->onValueChanged.Subscribe([self = rt::Ref<ActivateButton>(this)](const std::string&) {
            if (ActivateButton* me = self.Get()) me->Apply();
        });
    Apply();
}

void ActivateButton::Apply() {
    auto* button = Object()->GetComponent<rt::Button>();
    const rt::TextInput* field = inputField.Get();
    if (!button || !field) return;
    button->interactable = Utf16Length(field->text) >= static_cast<std::size_t>(minLength);
}

}  // namespace veltrane
