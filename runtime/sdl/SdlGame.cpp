#include "runtime/sdl/SdlGame.h"

#include <SDL.h>

#include "runtime/Log.h"
#include "runtime/World.h"

namespace rt::sdl {

std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return std::nullopt;
    int w = 0, h = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == x) continue;
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        int& v = i < x ? w : h;
        v = v * 10 + (text[i] - '0');
        if (v > 100000) return std::nullopt;
    }
    if (w < 100 || h < 100 || w > 10000 || h > 10000) return std::nullopt;
    return std::make_pair(w, h);
}

int RunGame(World& world, const SdlOptions& opts) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SDL could not start: ") + SDL_GetError());
        return 1;
    }
    if (opts.onStart) opts.onStart(world);
    SDL_Quit();
    return 0;
}

}  // namespace rt::sdl
