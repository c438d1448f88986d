#include "runtime/sdl/SurfaceLayout.h"

#include <algorithm>
#include <cmath>

#include "runtime/World.h"
#include "runtime/ui/InterfaceScaler.h"

namespace rt::sdl {

SurfaceLayout SurfaceLayout::Compute(int pixelWidth, int pixelHeight, const InterfaceScaler* scaler, Vec2 reference) {
    SurfaceLayout l;
    l.pixelWidth = std::max(pixelWidth, 1);
    l.pixelHeight = std::max(pixelHeight, 1);
    if (scaler && scaler->referenceSize.x > 0 && scaler->referenceSize.y > 0) reference = scaler->referenceSize;
    if (reference.x <= 0 || reference.y <= 0) reference = {1080, 1920};
    const float w = static_cast<float>(l.pixelWidth), h = static_cast<float>(l.pixelHeight);

    // The scaler decides, but never so large that the reference surface is cut off: a desktop
    // window can be any shape, and the content is laid out for the whole reference surface.
    const float fit = std::min(w / reference.x, h / reference.y);
    l.scale = scaler ? std::min(scaler->ScaleFor(w, h), fit) : fit;
    if (!(l.scale > 0) || !std::isfinite(l.scale)) l.scale = fit;

    // The reference centre sits at the window centre.
    l.originX = w / 2 - reference.x / 2 * l.scale;
    l.originY = h / 2 + reference.y / 2 * l.scale;

    l.surfaceSize = reference;
    if (scaler) l.surfaceSize.y = std::max(reference.y, h / l.scale);
    if (scaler && scaler->growWidth) l.surfaceSize.x = std::max(reference.x, w / l.scale);
    l.surfaceOrigin = {reference.x / 2 - l.surfaceSize.x / 2, reference.y / 2 - l.surfaceSize.y / 2};

    const Vec2 topLeft = l.ToPixels({l.surfaceOrigin.x, l.surfaceOrigin.y + l.surfaceSize.y});
    const Vec2 bottomRight = l.ToPixels({l.surfaceOrigin.x + l.surfaceSize.x, l.surfaceOrigin.y});
    const int x0 = std::clamp(static_cast<int>(std::lround(topLeft.x)), 0, l.pixelWidth);
    const int y0 = std::clamp(static_cast<int>(std::lround(topLeft.y)), 0, l.pixelHeight);
    const int x1 = std::clamp(static_cast<int>(std::lround(bottomRight.x)), 0, l.pixelWidth);
    const int y1 = std::clamp(static_cast<int>(std::lround(bottomRight.y)), 0, l.pixelHeight);
    l.surface = {x0, y0, x1 - x0, y1 - y0};
    return l;
}

// Searches roots and their direct children only, and the first enabled scaler on an active object
// wins; one nested deeper is not found.
const InterfaceScaler* SurfaceLayout::FindScaler(const World& world) {
    for (auto& root : world.Roots()) {
        if (!root->IsAlive() || !root->ActiveInHierarchy()) continue;
        if (auto* s = root->GetComponent<InterfaceScaler>(); s && s->Enabled()) return s;
        for (size_t i = 0; i < root->ChildCount(); ++i) {
            GameObject* c = root->Child(i);
            if (!c->ActiveInHierarchy()) continue;
            if (auto* s = c->GetComponent<InterfaceScaler>(); s && s->Enabled()) return s;
        }
    }
    return nullptr;
}

}  // namespace rt::sdl
