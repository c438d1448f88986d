#pragma once
// The one button of the look, in two styles: primary (the accent, for the step the panel is
// for) and secondary (the surface with an edge). Text and icon buttons share it: a rounded
// face with the card's shadow, the edge of its style, and the faded look while it cannot be
// pressed.
#include <string>

#include "presentation/kit/Paint.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane::kit {

struct ButtonStyle {
    Paint fill;
    Paint text;
    Paint edge;  ///< none when invisible
    float textSize;
};
ButtonStyle PrimaryButton();
ButtonStyle SecondaryButton();

/// A rounded button with the centred text of key (its child "Label"); the Button is on the
/// returned object.
rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, const ButtonStyle& style = SecondaryButton());

/// A round secondary button showing a sprite (its child "Icon") in the text colour; size 0
/// is the theme's icon button.
rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size = 0);

}  // namespace veltrane::kit
