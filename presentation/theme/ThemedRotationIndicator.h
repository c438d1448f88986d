#pragma once
// Keeps a deck's rotation marker in the current look: when the night flag changes (seen a
// frame later) it takes the palette's on and off colours and shows the one of its state.
#include "presentation/theme/ThemeFollowing.h"

namespace veltrane {

class ThemedRotationIndicator : public ThemeFollowing {
protected:
    void ApplyPalette(const Palette& palette) override;
};

}  // namespace veltrane
