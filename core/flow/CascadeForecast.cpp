#include "core/flow/CascadeForecast.h"

#include <algorithm>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/rules/Cascade.h"

namespace veltrane {
namespace {

rules::Cell ToCell(XY c) { return {c.posx, c.posy}; }
XY ToXY(rules::Cell c) { return XY(c.x, c.y); }

}  // namespace

BoardValues BoardValues::Of(const Base& board) {
    BoardValues v;
    v.size = board.size < kMaxSide ? board.size : kMaxSide;
    for (int y = 0; y < v.size; ++y)
        for (int x = 0; x < v.size; ++x)
            if (const GamePiece* piece = board.GetGamePiece(x, y)) v.Set(XY(x, y), piece->value);
    return v;
}

CascadeForecast CascadeForecast::Of(const BoardValues& board, const std::vector<XY>& cells,
                                    const std::vector<int>& pieceValues) {
    static_assert(BoardValues::kMaxSide == rules::Board::kMaxSide);
    CascadeForecast out;
    rules::Board b;
    b.side = std::min(board.size, BoardValues::kMaxSide);
    b.value = board.value;
    const size_t dropped = std::min(cells.size(), pieceValues.size());
    std::vector<rules::Cell> placed;
    for (size_t i = 0; i < dropped; ++i) {
        if (!b.OnBoard(ToCell(cells[i]))) return out;
        placed.push_back(ToCell(cells[i]));
    }
    for (size_t i = 0; i < dropped; ++i) b.Set(placed[i], pieceValues[i]);

    rules::CascadeOutcome played;
    rules::PlayCascade(b, placed, played);
    for (const rules::Merge& m : played.merges) out.merges.push_back({ToXY(m.from), ToXY(m.to), m.pass, m.order});
    for (const rules::Cell& c : played.nines) out.nines.push_back(ToXY(c));
    out.points = played.points;
    out.passes = played.passes;
    out.bestRun = played.bestRun;
    out.after.size = board.size;
    out.after.value = b.value;
    return out;
}

}  // namespace veltrane
