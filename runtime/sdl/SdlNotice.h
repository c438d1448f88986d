#pragma once
// A message in a small window of its own, for what must be said instead of starting the game
// (the desktop's message box needs helper programs a desktop may lack). Always on standard
// error too.
#include <string>

namespace rt::sdl {

/// Shows the message until the player closes it (a click, a key, the window's close box) or
/// six seconds have passed. False when no window could be shown (no display).
bool ShowNotice(const std::string& title, const std::string& text);

}  // namespace rt::sdl
