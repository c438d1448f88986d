#pragma once
// The ten piece types as board offsets from the piece's first cell, per quarter turn, in the
// order of the piece's cells (the order its numbers are dealt and dropped in).
#include <cstdint>
#include <span>

#include "core/rules/Board.h"

namespace veltrane::rules {

inline constexpr int kPieceTypes = 10;
inline constexpr int kMaxPieceCells = 4;

/// The offsets of type (0..9) turned `turns` quarter turns clockwise; empty for another type.
std::span<const Cell> PieceOffsets(int type, int turns);
/// Cells of a piece of this type (0 for another type).
int PieceCellCount(int type);

}  // namespace veltrane::rules
