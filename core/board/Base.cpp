#include "core/board/Base.h"

#include <string>

#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/flow/Parameters.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void Base::SetGrid() {
    size = Parameters::baseSize(difficulty);
    grid.assign(static_cast<size_t>(size), std::vector<rt::Ref<rt::GameObject>>(static_cast<size_t>(size)));
    RT_CHECK(cellTemplate, "no cell template");
    rt::World& world = GetWorld();
    const float spacing = Parameters::BoardSpacing(difficulty);
    // Half the span in cells centres the board on its object: for size 4 it is 1.5, so column 0 is
    // at -1.5 spacings and row 0 at +1.5.
    const float half = static_cast<float>(size - 1) / 2;
    for (int posy = 0; posy < size; ++posy) {
        for (int posx = 0; posx < size; ++posx) {
            rt::GameObject* cell = world.Instantiate(cellTemplate, Object());
            // A cell that could not be made leaves its grid entry null, which Cell passes on to
            // callers.
            if (!cell) continue;
            cell->SetName("grid" + std::to_string(posx) + "_" + std::to_string(posy));
            cell->SetLocalPosition(
                {(static_cast<float>(posx) - half) * spacing, (half - static_cast<float>(posy)) * spacing, 0});
            if (auto* gc = cell->GetComponent<GridCell>()) {
                gc->posX = posx;
                gc->posY = posy;
                gc->xy = XY(posx, posy);
            }
            grid[static_cast<size_t>(posx)][static_cast<size_t>(posy)] = cell;
        }
    }
}

void Base::ClearGrid() {
    // The children are copied first because destroying one changes the list being walked.
    std::vector<rt::Ref<rt::GameObject>> children;
    for (rt::GameObject* c : Object()->Children()) children.emplace_back(c);
    for (auto& c : children)
        if (rt::GameObject* o = c.Get()) GetWorld().DestroyImmediate(o);
    SetGrid();
}

rt::GameObject* Base::Cell(int x, int y) const {
    // Tests the grid itself, not size, so an unbuilt board gives null.
    if (x < 0 || y < 0 || x >= static_cast<int>(grid.size())) return nullptr;
    const auto& column = grid[static_cast<size_t>(x)];
    if (y >= static_cast<int>(column.size())) return nullptr;
    return column[static_cast<size_t>(y)].Get();
}

GamePiece* Base::GetGamePiece(int x, int y) const {
    rt::GameObject* cell = Cell(x, y);
    if (!cell || cell->ChildCount() == 0) return nullptr;
    return cell->Child(0)->GetComponent<GamePiece>();
}

void Base::SetNirvana(int x, int y) {
    if (GamePiece* piece = GetGamePiece(x, y)) piece->Nirvana(logo.Get());
}

}  // namespace veltrane
