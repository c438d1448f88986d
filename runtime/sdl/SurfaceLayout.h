#pragma once
// Where the interface's reference surface sits in a window of pixels, and the mapping between
// window pixels (origin top left, y down) and interface units (origin bottom left, y up).
//
// The reference surface (1080 x 1920 by default) is scaled to fit the window and centred;
// whatever of the window it does not cover shows as bars. A screen whose root carries an
// InterfaceScaler takes its scale from it instead (match 0 scales by width); then the surface
// grows in height to fill a window taller than the reference, the content staying centred.
// The scale is never so large that part of the reference surface falls outside the window,
// and the surface grows in width only for a scaler that asks for it (a landscape layout):
// otherwise wide windows get side bars.
#include "runtime/Math.h"

namespace rt {
class InterfaceScaler;
class World;
}  // namespace rt

namespace rt::sdl {

struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const PixelRect&) const = default;
};

class SurfaceLayout {
public:
    SurfaceLayout() = default;
    /// scaler may be null (plain fit); its reference size replaces `reference` when given.
    static SurfaceLayout Compute(int pixelWidth, int pixelHeight, const InterfaceScaler* scaler,
                                 Vec2 reference = {1080, 1920});
    /// The scaler of the current screen: on a top-level object or one of its children.
    static const InterfaceScaler* FindScaler(const World& world);

    float Scale() const { return scale; }
    Vec2 ToUnits(Vec2 pixel) const { return {(pixel.x - originX) / scale, (originY - pixel.y) / scale}; }
    Vec2 ToPixels(Vec2 units) const { return {originX + units.x * scale, originY - units.y * scale}; }
    /// Interface units to pixels as an affine map (flips y).
    Affine UnitsToPixels() const { return {scale, 0, 0, -scale, originX, originY}; }
    /// The visible interface surface, in window pixels (clipped to the window).
    PixelRect SurfacePixels() const { return surface; }
    /// The interface surface in units: lower left corner and size.
    Vec2 SurfaceOrigin() const { return surfaceOrigin; }
    Vec2 SurfaceSize() const { return surfaceSize; }
    int PixelWidth() const { return pixelWidth; }
    int PixelHeight() const { return pixelHeight; }

private:
    float scale = 1;
    float originX = 0, originY = 0;  // the pixel position of unit (0, 0)
    Vec2 surfaceOrigin, surfaceSize{1080, 1920};
    PixelRect surface;
    int pixelWidth = 0, pixelHeight = 0;
};

}  // namespace rt::sdl
