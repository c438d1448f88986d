#include "runtime/sdl/SdlNotice.h"

#include <SDL.h>

#include <cstdio>

namespace rt::sdl {

bool ShowNotice(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), text.c_str(), nullptr) == 0;
}

}  // namespace rt::sdl
