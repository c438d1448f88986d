#pragma once
// Building blocks of the settings, message and video panels: a modal root that dims the
// screen, a card, localized and themed labels and buttons. Every part follows the day/night
// look on its own.
#include <string>

#include "presentation/Theme.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/ui/Text.h"

namespace veltrane::panelkit {

/// A full-surface object that dims what is behind it and takes every touch and the back key
/// (set its rt::BackKeyTarget's close action to the panel's close path).
rt::GameObject* MakeModalRoot(rt::GameObject& root);
/// A rounded surface-coloured card with an outline, as a child of parent.
rt::GameObject* MakeCard(rt::GameObject* parent, const std::string& name, rt::Vec2 position, rt::Vec2 size);
/// A text showing the localized text of key in the themed text colour.
rt::Text* MakeLocalizedLabel(rt::GameObject* parent, const std::string& name, const std::string& key, rt::Vec2 position,
                             rt::Vec2 box, float size, bool display = false);
/// A surface-coloured button with a localized label; the Button is on the returned object.
rt::GameObject* MakeTextButton(rt::GameObject* parent, const std::string& name, const std::string& key,
                               rt::Vec2 position, rt::Vec2 size, bool accent = false);
/// A round button showing a sprite tinted in the themed text colour.
rt::GameObject* MakeIconButton(rt::GameObject* parent, const std::string& name, const std::string& sprite,
                               rt::Vec2 position, float size);

}  // namespace veltrane::panelkit
