#pragma once
// Keeps a board cell's normal and lit colours in the current look: when the night flag changes
// (seen a frame later) the cell takes the palette's colours and shows the one of its state.
#include "presentation/theme/ThemeFollowing.h"

namespace veltrane {

class ThemedGridCell : public ThemeFollowing {
protected:
    void ApplyPalette(const Palette& palette) override;
};

}  // namespace veltrane
