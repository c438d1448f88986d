#include "presentation/theme/SetTextColor.h"

#include "presentation/Theme.h"
#include "settings/SettingsChannels.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

rt::Color SetTextColor::ColorFor(bool night, bool placeholder) {
    rt::Color c = (night ? Theme::Night() : Theme::Day()).text;
    // Replaces the palette's own alpha.
    c.a = placeholder ? 150 : 255;
    return c;
}

void SetTextColor::SetMyState() {
    myState = Theme::IsNight(GetWorld());
    if (auto* text = Object()->GetComponent<rt::Text>()) text->color = ColorFor(myState, placeHolder);
}

void SetTextColor::Start() {
    SetMyState();
    nightChanged = SettingsChannels::Of(GetWorld()).Night().Follow(this, [this](bool) { SetMyState(); });
}

}  // namespace veltrane
