#pragma once
// Antialiased corner textures for rounded boxes and outlines: a white disc (or ring) of
// radius R pixels, 2R + 1 texels wide, with coverage computed per texel. Radii are kept exact
// up to 64 pixels (the software renderer samples without filtering, so the size must match)
// and rounded to steps above that.
#include <SDL.h>

#include <unordered_map>

namespace rt::sdl {

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* r) : renderer(r) {}
    ~ShapeCache() { Clear(); }
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    struct Corner {
        SDL_Texture* texture = nullptr;
        int radius = 0;       // pixels
        float cornerUv = 0;   // R / (2R + 1)
    };
    /// thickness 0: a filled disc; otherwise a ring of that many pixels.
    Corner Get(float radiusPixels, float thicknessPixels = 0);
    void Clear();
    size_t Size() const { return cache.size(); }

    static int BucketRadius(float radiusPixels);

private:
    SDL_Renderer* renderer;
    std::unordered_map<int, Corner> cache;  // key: radius * 1024 + thickness
};

}  // namespace rt::sdl
