#include "presentation/theme/ThemeFollowing.h"

#include "settings/SettingsChannels.h"
namespace veltrane {

void ThemeFollowing::SetMyState() {
    myState = Theme::IsNight(GetWorld());
    ApplyPalette(myState ? Theme::Night() : Theme::Day());
}

void ThemeFollowing::Start() {
    SetMyState();
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) { SetMyState(); });
}

}  // namespace veltrane
