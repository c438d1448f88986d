/*
 * Holds the shape of each piece type and converts it to whole board steps. Decks place their cells
 * by CellPositions, and BoardOffsets walks the same table in the same order, so index k means the
 * same cell in both.
 */
#include "core/deck/DeckLayout.h"

#include <cmath>

#include "core/grid/PieceHelper.h"

namespace veltrane {

const std::vector<rt::Vec2>& DeckLayout::CellPositions(int pieceType) {
    static const std::vector<rt::Vec2> layouts[10] = {
        {{0, 0}},
        {{-0.5f, 0}, {0.5f, 0}},
        {{0, 0.5f}, {0, -0.5f}},
        {{-0.5f, 0.5f}, {0.5f, 0.5f}, {-0.5f, -0.5f}},
        {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}},
        {{0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}},
        {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}},
        {{1, 0}, {0, 0}, {-1, 0}},
        {{0, -1}, {0, 0}, {0, 1}},
        {{0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}},
    };
    static const std::vector<rt::Vec2> none;
    return pieceType >= 0 && pieceType < 10 ? layouts[pieceType] : none;
}

// Half-cell centres cancel out in the subtraction. Type 3 has (-0.5, 0.5), (0.5, 0.5) and (-0.5,
// -0.5), which become (0, 0), (1, 0) and (0, 1) before the rotation is applied. An unknown type
// gives an empty list.
std::vector<XY> DeckLayout::BoardOffsets(int pieceType, RotationState rotation) {
    const auto& cells = CellPositions(pieceType);
    std::vector<XY> out;
    if (cells.empty()) return out;
    for (const rt::Vec2& c : cells) {
        // Board rows grow downwards, deck y grows upwards.
        const XY offset(static_cast<int32_t>(std::lround(c.x - cells[0].x)),
                        static_cast<int32_t>(std::lround(cells[0].y - c.y)));
        out.push_back(PieceHelper::Rotate(offset, rotation));
    }
    return out;
}

}  // namespace veltrane
