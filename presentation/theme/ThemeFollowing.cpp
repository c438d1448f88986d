#include "presentation/theme/ThemeFollowing.h"

namespace veltrane {

void ThemeFollowing::SetMyState() {
    myState = Theme::IsNight(GetWorld());
    ApplyPalette(myState ? Theme::Night() : Theme::Day());
}

void ThemeFollowing::Update() {
    if (Theme::IsNight(GetWorld()) != myState) SetMyState();
}

}  // namespace veltrane
