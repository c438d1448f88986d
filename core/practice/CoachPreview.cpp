#include "core/practice/CoachPreview.h"

#include "core/rules/PieceShapes.h"

namespace veltrane::practice {

HoverCells CoachHover(const rules::GameState& game, const rules::Move& m) {
    HoverCells out;
    if (m.slot < 0 || m.slot > 2) return out;
    const rules::DeckPiece& piece = game.decks[static_cast<size_t>(m.slot)];
    // A single cell is never turned (the rules play it unturned whatever the move says).
    const auto offsets = rules::PieceOffsets(piece.type, piece.count >= 2 ? m.turns : 0);
    for (size_t k = 0; k < offsets.size() && k < static_cast<size_t>(piece.count); ++k) {
        out.cells.emplace_back(m.anchor.x + offsets[k].x, m.anchor.y + offsets[k].y);
        out.values.push_back(piece.values[k]);
    }
    return out;
}

}  // namespace veltrane::practice
