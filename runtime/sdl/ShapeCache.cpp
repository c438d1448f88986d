#include "runtime/sdl/ShapeCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace rt::sdl {

int ShapeCache::BucketRadius(float px) {
    int r = static_cast<int>(std::lround(px));
    if (r <= 64) return std::max(r, 1);
    if (r <= 256) return (r + 4) / 8 * 8;
    return std::min((r + 16) / 32 * 32, 512);
}

ShapeCache::Corner ShapeCache::Get(float radiusPixels, float thicknessPixels) {
    const int R = BucketRadius(radiusPixels);
    const int T = thicknessPixels <= 0 ? 0 : std::clamp(static_cast<int>(std::lround(thicknessPixels)), 1, R);
    const int key = R * 1024 + T;
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    const int n = 2 * R + 1;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
    Corner corner{nullptr, R, static_cast<float>(R) / static_cast<float>(n)};
    if (!s) return corner;
    const float c = static_cast<float>(n) / 2;
    const float outer = static_cast<float>(R) + 0.5f;  // the middle texel is fully covered
    const float inner = outer - static_cast<float>(T);
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < n; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c);
            float a = std::clamp(outer - d + 0.5f, 0.0f, 1.0f);
            if (T > 0) a -= std::clamp(inner - d + 0.5f, 0.0f, 1.0f);
            row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
            row[x * 4 + 3] = static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
    }
    corner.texture = SDL_CreateTextureFromSurface(renderer, s);
    SDL_FreeSurface(s);
    if (corner.texture) {
        SDL_SetTextureBlendMode(corner.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(corner.texture, SDL_ScaleModeLinear);
    }
    cache.emplace(key, corner);
    return corner;
}

void ShapeCache::Clear() {
    for (auto& [k, c] : cache)
        if (c.texture) SDL_DestroyTexture(c.texture);
    cache.clear();
}

}  // namespace rt::sdl
