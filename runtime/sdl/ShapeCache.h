#pragma once
// Antialiased white shapes for rounded boxes and outlines, tinted when drawn.
//   Corner  a disc (or ring) of radius R pixels, 2R + 1 texels wide, whose middle texel row
//           and column give the straight edges. Radii are kept exact up to 64 pixels (the
//           software renderer samples without filtering, so the size must match) and rounded
//           to steps above that.
//   Box     a whole rounded box of exact pixel size, for rotated boxes on the software
//           renderer; kept while drawn.
//   Mask    the coverage of a box of exact pixel size as bytes, for drawing straight into the
//           software renderer's pixels (a corner is the mask of a (2R + 1)-square box); kept
//           while drawn.
// All have the same coverage: a box's corners are the corner texture's quarters.
#include <SDL.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "runtime/sdl/PixelTarget.h"

namespace rt::sdl {

class ShapeCache {
public:
    explicit ShapeCache(SDL_Renderer* r) : renderer(r) {}
    ~ShapeCache() { Clear(); }
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    struct Corner {
        SDL_Texture* texture = nullptr;
        int radius = 0;      // pixels
        float cornerUv = 0;  // R / (2R + 1)
    };
    /// thickness 0: a filled disc; otherwise a ring of that many pixels.
    Corner Get(float radiusPixels, float thicknessPixels = 0);
    /// A width x height box with corners of `radius` and an outline of `thickness` (0: filled),
    /// all in pixels, inside a transparent margin of `margin` pixels. Null when too large.
    SDL_Texture* Box(int width, int height, int radius, int thickness, int margin = 0);
    /// The coverage of such a box (no margin); empty when too large.
    MaskView Mask(int width, int height, int radius, int thickness);
    /// Marks a frame; box textures unused for a few seconds go once there are many.
    void EndFrame();
    void Clear();
    size_t Size() const { return cache.size(); }

    /// Coverage (0..255) of a width x height box, radius and thickness 0.. in pixels, into a
    /// row-major buffer of the given pitch.
    static void Paint(int width, int height, int radius, int thickness, uint8_t* out, int pitch);
    /// A coverage image's spans, four a row (MaskView::spans).
    static std::vector<uint16_t> Spans(const uint8_t* pixels, int width, int height, int pitch);

    static int BucketRadius(float radiusPixels);
    static constexpr int kMaxBoxSide = 2048;

private:
    SDL_Texture* Make(int width, int height, int radius, int thickness, int margin);
    static bool Fits(int& width, int& height, int& radius, int& thickness, int margin);
    static uint64_t Key(int width, int height, int radius, int thickness, int margin);

    struct BoxEntry {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer;
    std::unordered_map<int, Corner> cache;  // key: radius * 1024 + thickness
    std::unordered_map<uint64_t, BoxEntry> boxes;
    struct MaskEntry {
        std::vector<uint8_t> pixels;
        std::vector<uint16_t> spans;  // MaskView::spans
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
    };
    std::unordered_map<uint64_t, MaskEntry> masks;
    uint64_t frame = 0;
};

}  // namespace rt::sdl
