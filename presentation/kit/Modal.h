#pragma once
// The parts every modal panel shares: the veil over the screen and the window that slides in
// on it.
#include "presentation/panels/PanelDirection.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane::kit {

/// Makes root the full-surface veil of a modal panel: it dims what is behind it and takes every
/// touch. With takesBackKey it carries an rt::BackKeyTarget, so the back key answers the panel
/// (its close action, or its close button marked BackKeyButton) and never the screen under it;
/// a panel the player must answer (the consent) takes it with no close action. Without it the
/// key reaches the screen (a panel that is part of the screen).
void MakeModalRoot(rt::GameObject& root, bool takesBackKey = true);

/// The window (a card) that slides in from `from` and out again when the panel hides; the
/// PanelDisplayControl on root moves it, the veil stays.
rt::GameObject* MakeModalWindow(rt::GameObject& root, rt::Vec2 size, PanelDirection from = PanelDirection::Bottom);

/// Makes button the panel's way out: a click (or the back key) slides the window out and
/// removes the panel.
void HidesPanel(rt::GameObject* button, rt::GameObject& root);

}  // namespace veltrane::kit
