#include "presentation/theme/GamePanelBackGround.h"

#include "presentation/Theme.h"
#include "settings/SettingsChannels.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void GamePanelBackGround::Start() {
    if (auto* image = Object()->GetComponent<rt::Image>()) dayColor = image->color;
    SetMyState();
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) { SetMyState(); });
}

void GamePanelBackGround::SetMyState() {
    myState = Theme::IsNight(GetWorld());
    auto* image = Object()->GetComponent<rt::Image>();
    if (!image) return;
    image->overrideSprite = myState ? nightSprite : std::string();
    if (nightColor) image->color = myState ? *nightColor : dayColor;
}

}  // namespace veltrane
