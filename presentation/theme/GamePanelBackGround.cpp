#include "presentation/theme/GamePanelBackGround.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

void GamePanelBackGround::Start() {
    if (auto* image = Object()->GetComponent<rt::Image>()) dayColor = image->color;
    SetMyState();
}

void GamePanelBackGround::SetMyState() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    myState = holder && holder->nightEnabled;
    auto* image = Object()->GetComponent<rt::Image>();
    if (!image) return;
    image->overrideSprite = myState ? nightSprite : std::string();
    if (nightColor) image->color = myState ? *nightColor : dayColor;
}

void GamePanelBackGround::Update() {
    const SettingsHolder* holder = SettingsHolder::instance.Get();
    if (holder && holder->nightEnabled != myState) SetMyState();
}

}  // namespace veltrane
