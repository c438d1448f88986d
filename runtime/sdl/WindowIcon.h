#pragma once
// The window's own icon (task bar, window switcher), drawn from a registered SVG sprite.
#include <string>

struct SDL_Window;

namespace rt::sdl {

/// Sets the icon from the sprite's SVG at 128 pixels; a missing or bitmap sprite leaves the
/// desktop's default. False when nothing was set.
bool SetWindowIcon(SDL_Window* window, const std::string& sprite);

}  // namespace rt::sdl
