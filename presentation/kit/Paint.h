#pragma once
// The colour of a part of the look: a palette role, which follows the day/night toggle, or a
// fixed colour (the values' colours, white on the accent).
#include "presentation/Theme.h"
#include "presentation/theme/ThemedImage.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane::kit {

struct Paint {
    ThemedImage::Role role = nullptr;
    rt::Color fixed{0, 0, 0, 0};

    Paint() = default;
    Paint(ThemedImage::Role r) : role(r) {}
    Paint(rt::Color c) : fixed(c) {}
    rt::Color Now(rt::World& world) const { return role ? Theme::Current(world).*role : fixed; }
    bool Visible() const { return role || fixed.a > 0; }
};

/// Gives an image its paint, kept in the current look when it is a role.
void ApplyPaint(rt::Image* image, const Paint& paint);
/// Gives a text its paint: the themed text colour (SetTextColor) for Palette::text, the
/// palette role for other roles.
void ApplyPaint(rt::Text* text, const Paint& paint);

}  // namespace veltrane::kit
