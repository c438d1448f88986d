#include "presentation/theme/ThemeFollowing.h"

#include "settings/SettingsHolder.h"

namespace veltrane {

void ThemeFollowing::SetMyState() {
    myState = SettingsHolder::NightOn();
    ApplyPalette(myState ? Theme::Night() : Theme::Day());
}

void ThemeFollowing::Update() {
    if (SettingsHolder::NightOn() != myState) SetMyState();
}

}  // namespace veltrane
