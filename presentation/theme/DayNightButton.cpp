#include "presentation/theme/DayNightButton.h"

#include "runtime/GameObject.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "settings/PreferenceKeys.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

void DayNightButton::Start() {
    CheckNight();
    if (auto* button = Object()->GetComponent<rt::Button>())
        clicked = button->onClick.Subscribe([this] { ToggleMode(); });
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) { SetButton(); });
}

void DayNightButton::CheckNight() {
    SettingsHolder* holder = SettingsHolder::Instance(GetWorld()).Get();
    rt::PreferenceStore& store = GetWorld().Prefs();
    const bool stored = store.HasKey(prefs::kNightEnabled) && store.GetInt(prefs::kNightEnabled) != 0;
    if (!store.HasKey(prefs::kNightEnabled)) store.SetInt(prefs::kNightEnabled, 0);
    if (holder) holder->SetNight(stored);
    SetButton();
}

void DayNightButton::SetButton() {
    const SettingsHolder* holder = SettingsHolder::Instance(GetWorld()).Get();
    const bool night = holder && holder->NightEnabled();
    if (rt::Image* image = smallImage.Get()) image->overrideSprite = night ? nightSprite : std::string();
    myState = night;
}

void DayNightButton::ToggleMode() {
    SettingsHolder* holder = SettingsHolder::Instance(GetWorld()).Get();
    if (!holder) return;
    holder->ToggleNight();
    GetWorld().Prefs().SetInt(prefs::kNightEnabled, holder->NightEnabled() ? 1 : 0);
    SetButton();
}

}  // namespace veltrane
