#pragma once
// Writes fills and tinted coverage masks straight into the pixels of the software
// renderer's target surface (32-bit XRGB / ARGB). The renderer's own fills and tinted copies
// go through general per-pixel blitters several times slower; these loops are plain integer
// arithmetic on whole rows. The caller keeps the order with the renderer's queued drawing
// (Painter::BeforeDirect) and gives the clip.
#include <SDL.h>

#include <cstdint>

#include "runtime/Math.h"

namespace rt::sdl {

/// An 8-bit coverage image: 0 clear, 255 covered.
struct MaskView {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
    /// Optional, four a row: the first texel not clear, the first of the covered run, the
    /// end of that run and the end of what is not clear (x0 <= x1 <= x2 <= x3), so the clear
    /// parts are skipped and the covered run is a plain fill or blend.
    const uint16_t* spans = nullptr;
};

class PixelTarget {
public:
    PixelTarget() = default;
    /// Null, or a surface of another format or one that must be locked: no target.
    explicit PixelTarget(SDL_Surface* surface);
    bool Ok() const { return surface != nullptr; }

    /// Blends `c` over rect (source-over, as the renderer's blend mode); opaque colours replace.
    void Fill(SDL_Rect rect, Color c, const SDL_Rect& clip);
    /// Blends `c` over the mask's size at (x, y), each pixel's alpha scaled by its coverage;
    /// `from` picks part of the mask (null: all of it).
    void Mask(const MaskView& mask, const SDL_Rect* from, int x, int y, Color c, const SDL_Rect& clip);
    /// A white picture of this coverage copied at (x, y) tinted by `c`, to the pixel as the
    /// renderer copies such a texture (rendered text): the same rounding, so the picture does
    /// not change with the path it took.
    void CopyTinted(const MaskView& cover, int x, int y, Color c, const SDL_Rect& clip);

private:
    uint32_t* Row(int y) const {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                           static_cast<ptrdiff_t>(y) * surface->pitch);
    }
    SDL_Surface* surface = nullptr;
};

}  // namespace rt::sdl
