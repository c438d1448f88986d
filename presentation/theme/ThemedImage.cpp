#include "presentation/theme/ThemedImage.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Image.h"
#include "settings/SettingsHolder.h"

namespace veltrane {

void ThemedImage::ApplyPalette(const Palette& palette) {
    if (auto* image = Object()->GetComponent<rt::Image>(); image && role) image->color = palette.*role;
}

void ThemeFollower::Update() {
    if (Theme::IsNight() != SettingsHolder::NightOn()) Theme::SetNight(SettingsHolder::NightOn());
}

}  // namespace veltrane
