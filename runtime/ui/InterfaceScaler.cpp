/*
 * Blends the width and height ratios as logarithms: ratios 2 and 0.5 at match 0.5 give scale 1.
 */
#include "runtime/ui/InterfaceScaler.h"

#include <cmath>

namespace rt {

float InterfaceScaler::ScaleFor(float screenW, float screenH) const {
    if (screenW <= 0 || screenH <= 0) return 1;
    const float lw = std::log2(screenW / referenceSize.x);
    const float lh = std::log2(screenH / referenceSize.y);
    return std::pow(2.0f, lw + (lh - lw) * matchWidthOrHeight);
}

}  // namespace rt
