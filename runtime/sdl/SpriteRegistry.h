#pragma once
// Named sprites of the game: vector art written as SVG text, or pixels drawn in code. The
// renderer rasterises a sprite at the size it is drawn at and caches it. Sprites are white
// where an Image's colour should tint them (the colour multiplies the sprite).
// No SDL types here: the app may register its own sprites at start-up.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace rt::sdl {

class SpriteRegistry {
public:
    /// Fills width * height RGBA pixels (row-major, top row first, 8 bits each, straight alpha).
    using PixelPainter = std::function<void(int width, int height, std::vector<uint8_t>& rgba)>;

    struct Entry {
        std::string svg;       // when not empty
        PixelPainter painter;  // otherwise
        float aspect = 1;      // width / height of the art
    };

    static void RegisterSvg(const std::string& name, std::string svg, float aspect = 1);
    static void RegisterPainter(const std::string& name, PixelPainter painter, float aspect = 1);
    /// Null when no sprite of that name is registered (the built-in ones always are).
    static const Entry* Find(const std::string& name);
    /// Bumped on every registration, so caches know to rebuild.
    static uint64_t Generation();
};

}  // namespace rt::sdl
