#include "runtime/sdl/SdlNotice.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdio>

#include "runtime/sdl/AssetPaths.h"
#include "runtime/sdl/FontLibrary.h"

namespace rt::sdl {
namespace {

constexpr int kWidth = 520, kHeight = 240, kMargin = 28;
// The copy that shows it has nothing else to do: it goes by itself after a short read.
constexpr Uint32 kCloseAfterMs = 6000;

// The message and a closing hint, dark on the game's paper colour.
void Draw(SDL_Renderer* renderer, SDL_Texture* message, SDL_Texture* hint) {
    SDL_SetRenderDrawColor(renderer, 250, 243, 228, 255);
    SDL_RenderClear(renderer);
    int w = 0, h = 0;
    if (message && SDL_QueryTexture(message, nullptr, nullptr, &w, &h) == 0) {
        // The texture's own size is used, so the text is not scaled; a message taller than the
        // space above the hint would run into it.
        const SDL_Rect at{kMargin, kMargin, w, h};
        SDL_RenderCopy(renderer, message, nullptr, &at);
    }
    if (hint && SDL_QueryTexture(hint, nullptr, nullptr, &w, &h) == 0) {
        const SDL_Rect at{kMargin, kHeight - kMargin - h, w, h};
        SDL_RenderCopy(renderer, hint, nullptr, &at);
    }
    SDL_RenderPresent(renderer);
}

SDL_Texture* TextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color colour) {
    if (!font) return nullptr;
    // Lines wrap at 520 - 2 * 28 = 464 pixels, which keeps the same margin left and right.
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, kWidth - 2 * kMargin);
    if (!s) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    return t;
}

}  // namespace

bool ShowNotice(const std::string& title, const std::string& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "%s: no message window could be shown: %s\n", title.c_str(), SDL_GetError());
        return false;
    }
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "%s: no message window could be shown: %s\n", title.c_str(), SDL_GetError());
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return false;
    }
    SDL_Texture* message = nullptr;
    SDL_Texture* hint = nullptr;
    {
        FontLibrary fonts;
        fonts.Load(AssetPaths::Folder("fonts"));
        message = TextTexture(renderer, fonts.Get(Face::NotoSans, 19), text, {40, 36, 44, 255});
        hint = TextTexture(renderer, fonts.Get(Face::NotoSans, 15), "Closes by itself in a few seconds, or click.",
                           {110, 100, 96, 255});
    }
    Draw(renderer, message, hint);
    const Uint32 start = SDL_GetTicks();
    bool open = true;
    while (open && SDL_GetTicks() - start < kCloseAfterMs) {
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, 250)) continue;
        switch (e.type) {
            case SDL_QUIT:
            case SDL_KEYDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_FINGERUP: open = false; break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                    open = false;
                else
                    Draw(renderer, message, hint);
                break;
            default: break;
        }
    }
    if (message) SDL_DestroyTexture(message);
    if (hint) SDL_DestroyTexture(hint);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    // The copy leaves right after: all of SDL goes, with the desktop bus it opened.
    SDL_Quit();
    return true;
}

}  // namespace rt::sdl
