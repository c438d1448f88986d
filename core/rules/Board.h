#pragma once
// The numbers on a board and the coordinates of its cells, for the rules.
#include <array>
#include <cstddef>
#include <cstdint>

namespace veltrane::rules {

/// A board cell: column x (0 at the left) and row y (0 at the top).
struct Cell {
    int x = 0;
    int y = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

/// The numbers on a side × side board, 0 for an empty cell; at most 8 × 8.
struct Board {
    static constexpr int kMaxSide = 8;
    int side = 0;
    std::array<int8_t, kMaxSide * kMaxSide> value{};

    static constexpr std::size_t Index(Cell c) { return static_cast<std::size_t>(c.y * kMaxSide + c.x); }
    bool OnBoard(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < side && c.y < side; }
    int At(Cell c) const { return value[Index(c)]; }
    void Set(Cell c, int v) { value[Index(c)] = static_cast<int8_t>(v); }
    friend bool operator==(const Board&, const Board&) = default;
};

}  // namespace veltrane::rules
