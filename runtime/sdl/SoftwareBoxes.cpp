/*
 * Turns a transformed box into whole-pixel geometry and picks the cheapest way to draw it. Draw
 * measures the transform, rejects shear, and sends upright boxes and round dots to DrawUpright;
 * other angles become a cached texture that the painter rotates. DrawUpright settles the final
 * radius and thickness, then hands over to DrawDirect when the target's pixels are available.
 * Otherwise it goes through the painter, with the same split into corners and fills. The painter
 * and shape cache are borrowed and must outlive this object.
 */
#include "runtime/sdl/SoftwareBoxes.h"

#include <algorithm>
#include <cmath>

namespace rt::sdl {
namespace {
constexpr float kEps = 1e-4f;
}

bool SoftwareBoxes::Draw(const Affine& m, float w, float h, float radius, float outline, Color c,
                         const SDL_Rect& clip) {
    const float sx = m.ScaleX(), sy = m.ScaleY();
    const float unit = std::min(sx, sy);
    const bool upright =
        (std::fabs(m.b) < kEps && std::fabs(m.c) < kEps) || (std::fabs(m.a) < kEps && std::fabs(m.d) < kEps);
    // This is the dot product of the two mapped axes, which is zero while they stay perpendicular;
    // the limit grows with the scales so that box size does not matter.
    if (!upright && std::fabs(m.a * m.c + m.b * m.d) > 1e-3f * sx * sy) return false;  // sheared

    const float pw = w * sx, ph = h * sy;  // along the box's own axes
    const int R = static_cast<int>(std::lround(std::max(radius, outline) * unit));
    const int T = outline > 0 ? std::max(static_cast<int>(std::lround(outline * unit)), 1) : 0;
    // Square to within half a pixel, with a radius of at least 99% of half the shorter side.
    const bool dot = std::fabs(pw - ph) < 0.5f && 2 * radius >= 0.99f * std::min(w, h);
    if (upright || dot) {
        // Extents in pixels; a quarter turn swaps them.
        const float ex = upright ? (std::fabs(m.a) * w + std::fabs(m.c) * h) / 2 : pw / 2;
        const float ey = upright ? (std::fabs(m.b) * w + std::fabs(m.d) * h) / 2 : ph / 2;
        // Both edges are rounded, not a position and a size, so boxes sharing an edge meet without
        // a gap. With centre 10.3 and half width 2.5 the edges are 7.8 and 12.8, giving 8 to 13; a
        // neighbour starting at 12.8 also starts at 13.
        const int x0 = static_cast<int>(std::lround(m.tx - ex)), x1 = static_cast<int>(std::lround(m.tx + ex));
        const int y0 = static_cast<int>(std::lround(m.ty - ey)), y1 = static_cast<int>(std::lround(m.ty + ey));
        DrawUpright({x0, y0, x1 - x0, y1 - y0}, R, T, c, clip);
        return true;
    }
    const int W = static_cast<int>(std::lround(pw)), H = static_cast<int>(std::lround(ph));
    // A box that rounds to nothing counts as drawn, since false tells the caller that this path
    // could not handle it.
    if (W <= 0 || H <= 0) return true;
    // One clear texel around the box, so the filtered turn gives its edges a soft rim.
    SDL_Texture* tex = shapes.Box(W, H, R, T, 1);
    if (!tex) return false;
    // The extra texel is taken off on each side, so the texture's centre stays on the box's
    // centre.
    const SDL_FRect to{m.tx - static_cast<float>(W) / 2 - 1, m.ty - static_cast<float>(H) / 2 - 1,
                       static_cast<float>(W + 2), static_cast<float>(H + 2)};
    painter.CopyRotated(tex, to, std::atan2(m.b, m.a) * 180.0 / 3.14159265358979, c);
    return true;
}

void SoftwareBoxes::DrawUpright(const SDL_Rect& box, int R, int T, Color c, const SDL_Rect& clip) {
    const int W = box.w, H = box.h;
    if (W <= 0 || H <= 0) return;
    // The same limits as ShapeCache::Fits, applied again because rounding to pixels may have
    // shrunk the box. Corners and straight parts below rely on T <= R and on 2 * R fitting the
    // box, except when a side is a single pixel.
    T = std::min(T, std::max(std::min(W, H) / 2, 1));
    R = std::min(std::max(R, T), std::max(std::min(W, H) / 2, T));
    if (target.Ok()) {
        DrawDirect(box, R, T, c, clip);
        return;
    }
    // An outline has R >= T >= 1 by now, so a zero radius means a filled, square-cornered box.
    if (R == 0) {
        painter.Fill(box, c);
        return;
    }
    if (W * H <= kWholeBoxPixels) {
        if (SDL_Texture* tex = shapes.Box(W, H, R, T)) painter.Copy(tex, nullptr, box, c);
        return;
    }
    const ShapeCache::Corner k = shapes.Get(static_cast<float>(R), static_cast<float>(T));
    if (!k.texture) return;
    // The corner texture's quarters, at the exact radius (scaled only for radii past its steps).
    const int K = k.radius;
    const int x0 = box.x, y0 = box.y, x1 = box.x + W, y1 = box.y + H;
    // The quarters skip the middle row and column: for K = 3 the texture is 7 texels wide and they
    // take 0 to 2 and 4 to 6.
    const SDL_Rect from[4] = {{0, 0, K, K}, {K + 1, 0, K, K}, {0, K + 1, K, K}, {K + 1, K + 1, K, K}};
    const SDL_Rect to[4] = {{x0, y0, R, R}, {x1 - R, y0, R, R}, {x0, y1 - R, R, R}, {x1 - R, y1 - R, R, R}};
    for (int i = 0; i < 4; ++i) painter.Copy(k.texture, &from[i], to[i], c);
    if (T == 0) {
        // The fills touch the corners and each other without overlapping, because a translucent
        // colour blended twice would show as a darker or denser patch.
        painter.Fill({x0 + R, y0, W - 2 * R, H}, c);
        painter.Fill({x0, y0 + R, R, H - 2 * R}, c);
        painter.Fill({x1 - R, y0 + R, R, H - 2 * R}, c);
    } else {
        painter.Fill({x0 + R, y0, W - 2 * R, T}, c);
        painter.Fill({x0 + R, y1 - T, W - 2 * R, T}, c);
        painter.Fill({x0, y0 + R, T, H - 2 * R}, c);
        painter.Fill({x1 - T, y0 + R, T, H - 2 * R}, c);
    }
}

}  // namespace rt::sdl

namespace rt::sdl {

void SoftwareBoxes::DrawDirect(const SDL_Rect& box, int R, int T, Color c, const SDL_Rect& clip) {
    painter.BeforeDirect();
    const int W = box.w, H = box.h;
    if (R == 0) {
        target.Fill(box, c, clip);
        return;
    }
    // A 16 x 16 box is still one mask; 17 x 16 is 272 pixels, over the limit of 256, and is split
    // into corners and fills.
    if (W * H <= kWholeMaskPixels) {
        target.Mask(shapes.Mask(W, H, R, T), nullptr, box.x, box.y, c, clip);
        return;
    }
    // Uses the exact radius, unlike the stepped corner textures, so the quarters need no scaling.
    // The mask is empty once 2 * R + 1 passes the cache's largest side.
    const MaskView k = shapes.Mask(2 * R + 1, 2 * R + 1, R, T);
    if (!k.pixels) return;
    const int x0 = box.x, y0 = box.y, x1 = box.x + W, y1 = box.y + H;
    const SDL_Rect from[4] = {{0, 0, R, R}, {R + 1, 0, R, R}, {0, R + 1, R, R}, {R + 1, R + 1, R, R}};
    const SDL_Point to[4] = {{x0, y0}, {x1 - R, y0}, {x0, y1 - R}, {x1 - R, y1 - R}};
    for (int i = 0; i < 4; ++i) target.Mask(k, &from[i], to[i].x, to[i].y, c, clip);
    if (T == 0) {
        target.Fill({x0 + R, y0, W - 2 * R, H}, c, clip);
        target.Fill({x0, y0 + R, R, H - 2 * R}, c, clip);
        target.Fill({x1 - R, y0 + R, R, H - 2 * R}, c, clip);
    } else {
        target.Fill({x0 + R, y0, W - 2 * R, T}, c, clip);
        target.Fill({x0 + R, y1 - T, W - 2 * R, T}, c, clip);
        target.Fill({x0, y0 + R, T, H - 2 * R}, c, clip);
        target.Fill({x1 - T, y0 + R, T, H - 2 * R}, c, clip);
    }
}

}  // namespace rt::sdl
