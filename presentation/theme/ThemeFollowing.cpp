/*
 * Polls the night flag and hands the matching palette to the derived class's ApplyPalette.
 */
#include "presentation/theme/ThemeFollowing.h"

namespace veltrane {

void ThemeFollowing::SetMyState() {
    myState = Theme::IsNight();
    ApplyPalette(myState ? Theme::Night() : Theme::Day());
}

void ThemeFollowing::Update() {
    if (Theme::IsNight() != myState) SetMyState();
}

}  // namespace veltrane
