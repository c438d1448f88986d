#include "presentation/theme/ThemedImage.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

namespace {
bool NightOn() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    return holder && holder->nightEnabled;
}
}  // namespace

void ThemedImage::SetMyState() {
    myState = NightOn();
    if (auto* image = Object()->GetComponent<rt::Image>(); image && role)
        image->color = (myState ? Theme::Night() : Theme::Day()).*role;
}

void ThemedImage::Update() {
    if (NightOn() != myState) SetMyState();
}

void ThemeFollower::Update() {
    if (Theme::IsNight() != NightOn()) Theme::SetNight(NightOn());
}

}  // namespace veltrane
