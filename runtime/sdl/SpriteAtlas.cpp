#include "runtime/sdl/SpriteAtlas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "runtime/Log.h"
#include "runtime/sdl/SpriteRegistry.h"

namespace rt::sdl {

// Rounds up, so up to the cap a texture is shrunk rather than enlarged: 61 gives 64, 65 gives 80
// and 257 gives 320.
int SpriteAtlas::BucketSize(float px) {
    const int s = std::max(1, static_cast<int>(std::ceil(px)));
    if (s <= 64) return (s + 3) / 4 * 4;
    if (s <= 256) return (s + 15) / 16 * 16;
    return std::min((s + 63) / 64 * 64, 2048);
}

SDL_Texture* SpriteAtlas::Get(const std::string& name, float pw, float ph) {
    if (generation != SpriteRegistry::Generation()) {
        Clear();
        generation = SpriteRegistry::Generation();
    }
    // Negative sizes from mirrored boxes count by magnitude; the longer side picks the step.
    const int size = BucketSize(std::max(std::fabs(pw), std::fabs(ph)));
    auto it = textures.find(name);
    if (it == textures.end()) {
        if (!SpriteRegistry::Find(name)) {
            if (reportedMissing.insert(name).second) Log::Error("sprite not found: " + name);
            return nullptr;
        }
        it = textures.emplace(name, std::vector<Sized>{}).first;
    }
    for (const Sized& s : it->second)
        if (s.size == size) return s.texture;
    SDL_Texture* tex = Rasterise(name, size);
    // A null result is kept as well, so a sprite that fails is not rasterised and logged again on
    // each draw.
    it->second.push_back({size, tex});
    return tex;
}

SDL_Texture* SpriteAtlas::Rasterise(const std::string& name, int size) {
    const SpriteRegistry::Entry* e = SpriteRegistry::Find(name);
    if (!e) return nullptr;
    // The longer side gets the full size: at size 64, aspect 2 gives 64 x 32 and aspect 0.5 gives
    // 32 x 64.
    const int w = e->aspect >= 1 ? size : std::max(1, static_cast<int>(std::lround(size * e->aspect)));
    const int h = e->aspect >= 1 ? std::max(1, static_cast<int>(std::lround(size / e->aspect))) : size;
    SDL_Surface* surface = nullptr;
    if (!e->svg.empty()) {
        SDL_RWops* rw = SDL_RWFromConstMem(e->svg.data(), static_cast<int>(e->svg.size()));
        surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
        // SDL_image leaves the stream open here, so it is closed whether or not loading worked.
        if (rw) SDL_RWclose(rw);
    } else if (e->painter) {
        std::vector<uint8_t> rgba;
        e->painter(w, h, rgba);
        // The painter resizes the buffer itself, so its length is checked before rows are copied
        // out of it.
        if (rgba.size() == static_cast<size_t>(w) * h * 4) {
            surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (surface)
                for (int y = 0; y < h; ++y)
                    std::copy_n(rgba.data() + static_cast<size_t>(y) * w * 4, w * 4,
                                static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
        }
    }
    if (!surface) {
        Log::Error("sprite " + name + " could not be drawn: " + SDL_GetError());
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_FreeSurface(surface);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

void SpriteAtlas::Clear() {
    for (auto& [n, list] : textures)
        for (auto& s : list)
            if (s.texture) SDL_DestroyTexture(s.texture);
    textures.clear();
}

}  // namespace rt::sdl
