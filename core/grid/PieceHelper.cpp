/*
 * Lists the cells of each shape and turns them about the anchor. Offsets may be negative, so they
 * become board cells only once added to the anchor's position, and only then can VerifyLocation
 * judge them.
 */
#include "core/grid/PieceHelper.h"

#include "core/grid/Helpers.h"

namespace veltrane {

std::vector<XY> PieceHelper::PieceTemplate(int pieceType) {
    switch (pieceType) {
        case 0: return {XY(0, 0)};
        case 1: return {XY(0, 0), XY(1, 0)};
        case 2: return {XY(0, 0), XY(0, 1)};
        case 3: return {XY(0, 0), XY(1, 0), XY(0, 1)};
        case 4: return {XY(0, 0), XY(1, 0), XY(1, 1)};
        case 5: return {XY(0, 0), XY(0, 1), XY(-1, 1)};
        case 6: return {XY(0, 0), XY(-1, 0), XY(-1, -1)};
        case 7: return {XY(0, 0), XY(1, 0), XY(2, 0)};
        case 8: return {XY(0, 0), XY(0, 1), XY(0, 2)};
        case 9: return {XY(0, 0), XY(1, 0), XY(1, 1), XY(0, 1)};
        default: return {};
    }
}

std::optional<XY> PieceHelper::VerifyLocation(XY location, int size) {
    if (!Helpers::IsLocationValid(location, size, size)) return std::nullopt;
    return location;
}

// One turn takes (1, 0), right of the anchor, to (0, 1), below it; three turns take it to (0, -1),
// above. The anchor (0, 0) stays put.
XY PieceHelper::Rotate(XY offset, RotationState rotation) {
    switch (rotation) {
        case RotationState::R90: return XY(-offset.posy, offset.posx);
        case RotationState::R180: return XY(-offset.posx, -offset.posy);
        case RotationState::R270: return XY(offset.posy, -offset.posx);
        default: return offset;
    }
}

}  // namespace veltrane
