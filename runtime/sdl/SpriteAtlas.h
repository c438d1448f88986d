#pragma once
// Textures of the registered sprites at the sizes they are drawn at (sizes rounded to steps, so
// a tween of the scale does not make a texture per frame). SVG art goes through SDL_image's
// SVG rasteriser; painted sprites through their painter.
#include <SDL.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace rt::sdl {

class SpriteAtlas {
public:
    explicit SpriteAtlas(SDL_Renderer* r) : renderer(r) {}
    ~SpriteAtlas() { Clear(); }
    SpriteAtlas(const SpriteAtlas&) = delete;
    SpriteAtlas& operator=(const SpriteAtlas&) = delete;

    /// The sprite for a box of this many pixels, or null (unknown name: one log line per name).
    SDL_Texture* Get(const std::string& name, float pixelWidth, float pixelHeight);
    void Clear();

    static int BucketSize(float pixels);

private:
    struct Sized {
        int size;
        SDL_Texture* texture;
    };
    SDL_Texture* Rasterise(const std::string& name, int size);

    SDL_Renderer* renderer;
    std::map<std::string, std::vector<Sized>, std::less<>> textures;
    std::set<std::string, std::less<>> reportedMissing;
    uint64_t generation = 0;
};

}  // namespace rt::sdl
