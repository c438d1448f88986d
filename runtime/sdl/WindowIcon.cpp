/*
 * Draws a sprite's SVG into a temporary surface and gives it to SDL as the window's icon.
 */
#include "runtime/sdl/WindowIcon.h"

#include <SDL.h>
#include <SDL_image.h>

#include "runtime/Log.h"
#include "runtime/sdl/SpriteRegistry.h"

namespace rt::sdl {

bool SetWindowIcon(SDL_Window* window, const std::string& sprite) {
    const SpriteRegistry::Entry* entry = SpriteRegistry::Find(sprite);
    if (!window || !entry || entry->svg.empty()) return false;
    // The stream reads the sprite's bytes in place, without a copy.
    SDL_RWops* rw = SDL_RWFromConstMem(entry->svg.data(), static_cast<int>(entry->svg.size()));
    SDL_Surface* icon = rw ? IMG_LoadSizedSVG_RW(rw, 128, 128) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!icon) {
        Log::Error("window icon " + sprite + " could not be drawn: " + IMG_GetError());
        return false;
    }
    SDL_SetWindowIcon(window, icon);
    // SDL keeps its own copy of the icon, so the surface can go.
    SDL_FreeSurface(icon);
    return true;
}

}  // namespace rt::sdl
