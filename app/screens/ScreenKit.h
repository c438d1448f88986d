#pragma once
// Building blocks of the authored screens: the canvas, labels, cards and buttons, all in the
// theme's colours and sizes. Colours given as palette roles follow the day/night toggle; every
// text that shows words is looked up in the text table by its key.
#include <string>
#include <vector>

#include "presentation/Theme.h"
#include "presentation/theme/ThemedImage.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane::screens {

/// A colour of the look: a palette role, which follows the toggle, or a fixed colour (the
/// values' colours, white on the accent).
struct Paint {
    ThemedImage::Role role = nullptr;
    rt::Color fixed{0, 0, 0, 0};

    Paint() = default;
    Paint(ThemedImage::Role r) : role(r) {}
    Paint(rt::Color c) : fixed(c) {}
    rt::Color Now() const { return role ? Theme::Current().*role : fixed; }
    bool Visible() const { return role || fixed.a > 0; }
};

/// The screen root, tagged "Canvas", at the surface centre, with the interface scaler
/// (tall screens scale by width) and a background that also covers taller windows.
rt::GameObject* MakeCanvas(rt::World& world);

/// Gives an image its paint, kept in the current look when it is a role.
void ApplyPaint(rt::Image* image, const Paint& paint);
/// Gives a text its paint: the themed text colour (SetTextColor) for Palette::text, the
/// palette role for other roles.
void ApplyPaint(rt::Text* text, const Paint& paint);

/// A text that is no word: a number, a file name.
rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display = true);

/// The text of key in the interface language, with args put in for its {0}, {1}, ….
rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, float size,
                             const Paint& color, rt::Vec2 position, rt::Vec2 box, bool display = true,
                             std::vector<std::string> args = {});

/// A rounded box with a soft shadow below it.
rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    const Paint& fill, float radius, bool shadow = true);

struct ButtonStyle {
    Paint fill;
    Paint text;
    Paint edge;  ///< none when invisible
    float textSize;
};
ButtonStyle PrimaryButton();
ButtonStyle SecondaryButton();

/// A rounded button with the centred text of key; the Button is on the returned object.
rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style);

/// A round button showing a sprite.
rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size = 0);

}  // namespace veltrane::screens
