#pragma once
// Rounded boxes for the software renderer, drawn as whole-pixel fills and copies of cached
// white shapes instead of triangles (which it rasterises slowly, blending through a temporary
// surface each). An upright box: its straight parts are fills and its corners are copies of a
// corner texture at its exact radius; a small one is one copy of a whole-box texture. A round
// dot looks the same at any angle, so it is drawn upright too. Any other turned box is a
// whole-box texture with a clear margin, turned by the renderer with filtering.
// Given the target's pixels, upright boxes are written there directly (PixelTarget), from
// coverage masks of the same shapes.
#include <SDL.h>

#include "runtime/Math.h"
#include "runtime/sdl/Painter.h"
#include "runtime/sdl/PixelTarget.h"
#include "runtime/sdl/ShapeCache.h"

namespace rt::sdl {

class SoftwareBoxes {
public:
    SoftwareBoxes(Painter& p, ShapeCache& s) : painter(p), shapes(s) {}
    /// The renderer's target surface, to write upright boxes into; null: none.
    void SetTarget(SDL_Surface* surface) { target = PixelTarget(surface); }

    /// A box of local width w, height h centred on the origin (radius and outline in local
    /// units, already clamped to the box). False when the map shears it: not drawn then.
    bool Draw(const Affine& toPixels, float w, float h, float radius, float outline, Color c, const SDL_Rect& clip);

    /// Boxes of at most this many pixels are one copy; larger ones fills and corners (through
    /// the renderer, where each call costs more than its pixels; written directly, where
    /// blending pixels costs more than the calls).
    static constexpr int kWholeBoxPixels = 64 * 64;
    static constexpr int kWholeMaskPixels = 16 * 16;

private:
    void DrawUpright(const SDL_Rect& box, int radius, int thickness, Color c, const SDL_Rect& clip);
    void DrawDirect(const SDL_Rect& box, int radius, int thickness, Color c, const SDL_Rect& clip);

    Painter& painter;
    ShapeCache& shapes;
    PixelTarget target;
};

}  // namespace rt::sdl
