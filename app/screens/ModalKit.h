#pragma once
// The parts every modal panel of the screens shares: the veil over the screen and the window
// that slides in on it.
#include <string>

#include "app/screens/ScreenKit.h"
#include "presentation/panels/PanelDirection.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"

namespace veltrane::screens {

/// The full-screen veil a modal panel sits on; it takes the pointer and the back key (the
/// panel's close button marked with BackKeyButton, or its rt::BackKeyTarget's close action,
/// answers it).
void Veil(rt::GameObject& root);

/// The window that slides in from `from` (and out again when the panel hides); the panel
/// component moves it, the veil stays.
rt::GameObject* Window(rt::GameObject& root, rt::Vec2 size, PanelDirection from);

/// A sprite drawn inside a button or card, in the paint given; it takes no pointer.
rt::Image* MakeIconImage(rt::GameObject* parent, const std::string& sprite, rt::Vec2 position, float size,
                         const Paint& paint = &Palette::text);

}  // namespace veltrane::screens
