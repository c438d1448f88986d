#pragma once
// A message in a window of its own, for what must be said before (or instead of) the game's
// window: shown with the desktop's message box, else on standard error.
#include <string>

namespace rt::sdl {

/// Shows the message and waits until the player closes it. False when no window could be
/// shown (no display); the text then went to standard error only.
bool ShowNotice(const std::string& title, const std::string& text);

}  // namespace rt::sdl
