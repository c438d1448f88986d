#pragma once
// One board: size × size cells, each holding at most one resting piece (its first child).
#include <vector>

#include "core/board/GridHighlightEvent.h"
#include "core/board/PieceHoverEvent.h"
#include "core/grid/XY.h"
#include "core/types/Difficulty.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Template.h"

namespace veltrane {

class GamePiece;

class Base : public rt::Component {
public:
    /// One board cell, carrying a GridCell.
    rt::TemplatePtr cellTemplate;
    Difficulty difficulty = Difficulty::Easy;
    /// Indexed [posx][posy].
    std::vector<std::vector<rt::Ref<rt::GameObject>>> grid;
    GridHighlightEvent gridHighlightEvent;
    /// Raised with every highlight request, with the numbers of the held piece.
    PieceHoverEvent pieceHoverEvent;
    int size = 0;
    /// Where a piece that reaches the target value flies to.
    rt::Ref<rt::GameObject> logo;

    /// Builds the cells in row order, named gridX_Y, laid out row 0 at the top.
    void SetGrid();
    /// Destroys every child of the board at once, then builds a fresh grid.
    void ClearGrid();
    /// The board cell at (x, y), or null off the board or before the grid exists.
    rt::GameObject* Cell(int x, int y) const;
    /// The piece resting in (x, y), or null.
    GamePiece* GetGamePiece(int x, int y) const;
    /// Starts the target-value effect of the piece in (x, y).
    void SetNirvana(int x, int y);
};

}  // namespace veltrane
