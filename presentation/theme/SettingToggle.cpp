#include "presentation/theme/SettingToggle.h"

#include "presentation/Theme.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

void SettingToggle::Start() {
    if (auto* b = Object()->GetComponent<rt::Button>())
        clicked = b->onClick.Subscribe([this] {
            if (setting) setting(GetWorld()).Set(GetWorld().Prefs(), !On());
        });
    if (setting) switched = setting(GetWorld()).Changed().Follow(this, [this](bool) { Show(); });
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) { Show(); });
    Show();
}

void SettingToggle::Show() {
    shownOn = On();
    shownNight = SettingsHolder::NightOn(GetWorld());
    auto* face = onFace.Get();
    if (!face) return;
    const Palette& p = shownNight ? Theme::Night() : Theme::Day();
    face->Object()->SetActive(shownOn);
    face->color = p.accent;
    if (rt::GameObject* icon = face->Object()->Child(0))
        if (auto* i = icon->GetComponent<rt::Image>()) i->color = p.accentText;
}

}  // namespace veltrane
