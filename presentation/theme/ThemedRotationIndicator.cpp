#include "presentation/theme/ThemedRotationIndicator.h"

#include "core/deck/RotationIndicator.h"
#include "presentation/Theme.h"
#include "runtime/GameObject.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

namespace {
bool NightOn() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    return holder && holder->nightEnabled;
}
}  // namespace

void ThemedRotationIndicator::SetMyState() {
    myState = NightOn();
    RotationIndicator* indicator = Object()->GetComponent<RotationIndicator>();
    if (!indicator) return;
    const Palette& p = myState ? Theme::Night() : Theme::Day();
    indicator->activeColor = p.rotationOn;
    indicator->inactiveColor = p.rotationOff;
    indicator->SetState(indicator->IsActive());
}

void ThemedRotationIndicator::Update() {
    if (NightOn() != myState) SetMyState();
}

}  // namespace veltrane
