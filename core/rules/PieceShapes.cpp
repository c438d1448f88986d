#include "core/rules/PieceShapes.h"

#include <array>

namespace veltrane::rules {
namespace {

struct Shape {
    int count;
    // Where each cell sits in the deck, in half cells, deck y pointing up (as the deck draws it).
    std::array<Cell, kMaxPieceCells> halves;
};

constexpr Shape kShapes[kPieceTypes] = {
    {1, {{{0, 0}}}},
    {2, {{{-1, 0}, {1, 0}}}},
    {2, {{{0, 1}, {0, -1}}}},
    {3, {{{-1, 1}, {1, 1}, {-1, -1}}}},
    {3, {{{-1, 1}, {1, 1}, {1, -1}}}},
    {3, {{{1, 1}, {1, -1}, {-1, -1}}}},
    {3, {{{-1, 1}, {-1, -1}, {1, -1}}}},
    {3, {{{2, 0}, {0, 0}, {-2, 0}}}},
    {3, {{{0, -2}, {0, 0}, {0, 2}}}},
    {4, {{{1, -1}, {1, 1}, {-1, 1}, {-1, -1}}}},
};

// A quarter turn clockwise on screen: (dx, dy) -> (-dy, dx).
constexpr Cell Turn(Cell o, int turns) {
    for (int i = 0; i < turns; ++i) o = Cell{-o.y, o.x};
    return o;
}

struct Table {
    std::array<std::array<std::array<Cell, kMaxPieceCells>, 4>, kPieceTypes> offsets{};
};

constexpr Table MakeTable() {
    Table t;
    for (int type = 0; type < kPieceTypes; ++type) {
        const Shape& s = kShapes[type];
        for (int turns = 0; turns < 4; ++turns)
            for (int k = 0; k < s.count; ++k) {
                // Board rows grow downwards, deck y upwards.
                const Cell offset{(s.halves[k].x - s.halves[0].x) / 2, (s.halves[0].y - s.halves[k].y) / 2};
                t.offsets[type][turns][k] = Turn(offset, turns);
            }
    }
    return t;
}

constexpr Table kTable = MakeTable();

}  // namespace

std::span<const Cell> PieceOffsets(int type, int turns) {
    if (type < 0 || type >= kPieceTypes || turns < 0 || turns > 3) return {};
    const auto& cells = kTable.offsets[static_cast<std::size_t>(type)][static_cast<std::size_t>(turns)];
    return {cells.data(), static_cast<std::size_t>(kShapes[type].count)};
}

int PieceCellCount(int type) { return type >= 0 && type < kPieceTypes ? kShapes[type].count : 0; }

}  // namespace veltrane::rules
