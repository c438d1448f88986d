/*
 * Copies the palette's rotation colours into the marker beside it.
 */
#include "presentation/theme/ThemedRotationIndicator.h"

#include "core/deck/RotationIndicator.h"
#include "runtime/GameObject.h"

namespace veltrane {

void ThemedRotationIndicator::ApplyPalette(const Palette& palette) {
    RotationIndicator* indicator = Object()->GetComponent<RotationIndicator>();
    if (!indicator) return;
    indicator->activeColor = palette.rotationOn;
    indicator->inactiveColor = palette.rotationOff;
    // Hands the marker its present state again, so a theme change alters the colours but not
    // whether it is active.
    indicator->SetState(indicator->IsActive());
}

}  // namespace veltrane
