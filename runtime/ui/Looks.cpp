// What each drawn component of the kit adds to the picture's fingerprint (see runtime/Look.h).
#include <algorithm>

#include "runtime/Look.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollList.h"
#include "runtime/ui/Slider.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"

namespace rt {

bool Image::AddLook(LookHash& h, LookReach& reach) const {
    h.Int(1), h.Col(color), h.Str(ActiveSprite()), h.Float(cornerRadius), h.Float(outline);
    h.Col(shadowColor), h.Float(shadowDrop);
    if (shadowColor.a) reach.shadowDrop = std::max(reach.shadowDrop, shadowDrop);
    return true;
}

bool Text::AddLook(LookHash& h, LookReach& reach) const {
    h.Int(2), h.Col(color), h.Str(text), h.Float(size), h.Str(font);
    h.Int((bold ? 1u : 0u) | (fitWidth ? 2u : 0u) | (static_cast<unsigned>(ShownAlignment()) << 2));
    // Set centred on its box, a text may stand taller than it: allow for its lines and for
    // wrapping where it does not shrink to fit.
    const float lines = 1.0f + static_cast<float>(std::count(text.begin(), text.end(), '\n'));
    const float wrapLines = fitWidth ? 0.0f : 3.0f;
    reach.halfHeight = std::max(reach.halfHeight, size * 0.75f * (lines + wrapLines));
    return true;
}

bool Slider::AddLook(LookHash& h, LookReach&) const {
    h.Int(3), h.Float(Normalized()), h.Int(RunsFromRight() ? 1 : 0);
    return true;
}

bool TextInput::AddLook(LookHash& h, LookReach& reach) const {
    h.Int(4), h.Str(text), h.Str(placeholder), h.Int(Focused() ? 1 : 0);
    reach.caret = true;
    return true;
}

bool ScrollList::AddLook(LookHash& h, LookReach&) const {
    h.Int(5), h.Col(color);
    return true;
}

bool Canvas::AddLook(LookHash& h, LookReach&) const {
    // How the canvas draws orders everything under it; its box stands for the whole.
    h.Int(7), h.Int(static_cast<uint64_t>(renderMode));
    return true;
}

}  // namespace rt
