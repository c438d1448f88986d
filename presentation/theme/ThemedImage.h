#pragma once
// Gives its image one colour of the theme's palette, taken from the day or the night palette
// as the look changes (a frame later), so every surface of a screen follows the toggle.
#include "presentation/Theme.h"
#include "presentation/theme/ThemeFollowing.h"
#include "runtime/Component.h"

namespace veltrane {

class ThemedImage : public ThemeFollowing {
public:
    using Role = rt::Color Palette::*;
    ThemedImage() = default;
    explicit ThemedImage(Role r) : role(r) {}

    Role role = &Palette::surface;
    /// The role of the image's shadow, when it has one.
    Role shadowRole = nullptr;

protected:
    void ApplyPalette(const Palette& palette) override;
};

}  // namespace veltrane
