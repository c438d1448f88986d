#include "presentation/theme/GamePanelBackGround.h"

#include "presentation/Theme.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"

namespace veltrane {

void GamePanelBackGround::Start() {
    if (auto* image = Object()->GetComponent<rt::Image>()) dayColor = image->color;
    SetMyState();
}

void GamePanelBackGround::SetMyState() {
    myState = Theme::IsNight(GetWorld());
    auto* image = Object()->GetComponent<rt::Image>();
    if (!image) return;
    image->overrideSprite = myState ? nightSprite : std::string();
    if (nightColor) image->color = myState ? *nightColor : dayColor;
}

void GamePanelBackGround::Update() {
    if (Theme::IsNight(GetWorld()) != myState) SetMyState();
}

}  // namespace veltrane
