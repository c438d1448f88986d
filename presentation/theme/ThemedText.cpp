#include "presentation/theme/ThemedText.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

namespace {
bool NightOn() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    return holder && holder->nightEnabled;
}
}  // namespace

void ThemedText::SetMyState() {
    myState = NightOn();
    if (auto* text = Object()->GetComponent<rt::Text>(); text && role)
        text->color = (myState ? Theme::Night() : Theme::Day()).*role;
}

void ThemedText::Update() {
    if (NightOn() != myState) SetMyState();
}

}  // namespace veltrane
