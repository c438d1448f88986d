#pragma once
// The ten piece shapes as board offsets from the anchor cell, in list order.
#include <optional>
#include <vector>

#include "core/grid/RotationState.h"
#include "core/grid/XY.h"

namespace veltrane {

class PieceHelper {
public:
    /// A new list of offsets for the type; empty for a type outside 0..9.
    static std::vector<XY> PieceTemplate(int pieceType);
    /// The location when it lies on the size × size board, else none.
    static std::optional<XY> VerifyLocation(XY location, int size);
    /// An offset turned `rotation` quarter turns clockwise on screen: (dx, dy) -> (-dy, dx) per turn.
    static XY Rotate(XY offset, RotationState rotation);
};

}  // namespace veltrane
