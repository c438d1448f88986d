#pragma once
// Gives its text one colour of the theme's palette, taken from the day or the night palette as
// the look changes (a frame later). For the texts SetTextColor does not cover: captions and
// titles on the background, light labels on the veil.
#include "presentation/Theme.h"
#include "presentation/theme/ThemedImage.h"

namespace veltrane {

class ThemedText : public ThemeFollowing {
public:
    ThemedText() = default;
    explicit ThemedText(ThemedImage::Role r) : role(r) {}

    ThemedImage::Role role = &Palette::textSoft;

protected:
    void ApplyPalette(const Palette& palette) override;
};

}  // namespace veltrane
