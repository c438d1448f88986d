#include "presentation/theme/SetTextColor.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

rt::Color SetTextColor::ColorFor(bool night, bool placeholder) {
    const uint8_t alpha = placeholder ? 150 : 255;
    return night ? rt::Color{0, 0, 0, alpha} : rt::Color{155, 38, 7, alpha};
}

void SetTextColor::SetMyState() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    myState = holder && holder->nightEnabled;
    if (auto* text = Object()->GetComponent<rt::Text>()) text->color = ColorFor(myState, placeHolder);
}

void SetTextColor::Update() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    if (holder && holder->nightEnabled != myState) SetMyState();
}

}  // namespace veltrane
