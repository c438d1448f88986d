#pragma once
// Building blocks of the authored screens: the canvas, labels, cards and buttons, all in the
// theme's colours and sizes.
#include <string>

#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane::screens {

/// The screen root, tagged "Canvas", at the surface centre, with the interface scaler
/// (tall screens scale by width) and a background that also covers taller windows.
rt::GameObject* MakeCanvas(rt::World& world);

rt::Text* MakeLabel(rt::GameObject* parent, const std::string& name, const std::string& text, float size,
                    rt::Color color, rt::Vec2 position, rt::Vec2 box, bool display = true);

/// A rounded box with a soft shadow below it.
rt::Image* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size,
                    rt::Color fill, float radius, bool shadow = true);

struct ButtonStyle {
    rt::Color fill;
    rt::Color text;
    rt::Color edge{0, 0, 0, 0};
    float textSize;
};
ButtonStyle PrimaryButton();
ButtonStyle SecondaryButton();

/// A rounded button with a centred label; the Button is on the returned object.
rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& label,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style);

/// A round button showing a sprite.
rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size = 0);

}  // namespace veltrane::screens
