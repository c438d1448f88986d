/*
 * Answers placement questions from the board's current cells without keeping or changing any
 * state. Fits is the core: it shifts each offset by the anchor and asks IsFree, which checks the
 * bounds before looking at the cell.
 */
#include "core/board/BoardQuery.h"

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/grid/Direction.h"
#include "core/grid/Helpers.h"

namespace veltrane {

bool BoardQuery::InBounds(XY at, int size) { return Helpers::IsLocationValid(at, size, size); }

bool BoardQuery::IsFree(const Base& board, XY at) {
    if (!InBounds(at, board.size)) return false;
    const rt::GameObject* cell = board.Cell(at.posx, at.posy);
    return cell && cell->ChildCount() == 0;
}

std::vector<XY> BoardQuery::Cover(const std::vector<XY>& offsets, XY anchor) {
    std::vector<XY> out;
    out.reserve(offsets.size());
    for (const XY& o : offsets) out.push_back(XY(anchor.posx + o.posx, anchor.posy + o.posy));
    return out;
}

bool BoardQuery::Fits(const Base& board, const std::vector<XY>& offsets, XY anchor) {
    if (offsets.empty()) return false;
    // One blocked cell rejects the shape. Offsets (0,0) and (1,0) at anchor (3,2) need (3,2) and
    // (4,2), so on a board of size 4 the second fails.
    for (const XY& o : offsets)
        if (!IsFree(board, XY(anchor.posx + o.posx, anchor.posy + o.posy))) return false;
    return true;
}

// Tries the offsets just as given, with no rotation; ask again for each orientation.
bool BoardQuery::FitsAnywhere(const Base& board, const std::vector<XY>& offsets) {
    for (int x = 0; x < board.size; ++x)
        for (int y = 0; y < board.size; ++y)
            if (Fits(board, offsets, XY(x, y))) return true;
    return false;
}

std::vector<XY> BoardQuery::EqualNeighbours(const Base& board, XY at, int value) {
    std::vector<XY> out;
    for (int d = 0; d < 8; ++d) {
        const auto next = Helpers::NextGridXY(at.posx, at.posy, static_cast<Direction>(d), board.size);
        if (!next) continue;
        // Compares values alone and ignores the matched flag.
        if (const GamePiece* p = board.GetGamePiece(next->posx, next->posy); p && p->value == value)
            out.push_back(*next);
    }
    return out;
}

}  // namespace veltrane
