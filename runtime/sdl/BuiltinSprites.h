#pragma once
// The sprites every build has: circle, star, hand, logo, particle, arrow_rotate, home, restart,
// gear, close, check, play, arrow_left.
#include <string>
#include <utility>
#include <vector>

#include "runtime/sdl/SpriteRegistry.h"

namespace rt::sdl {
std::vector<std::pair<std::string, SpriteRegistry::Entry>> BuiltinSprites();
}
