#pragma once
// Where a score stands on a board, as the service answers a rank query: how many entries come
// before it in the board's order (higher scores, and on a tie later keys), and how many there are.
#include <cstdint>
#include <optional>

#include <nlohmann/json.hpp>

namespace veltrane::cloud {

struct BoardRank {
    std::uint64_t above = 0;
    std::uint64_t total = 0;
    /// False when the service estimated a figure (far down a large board).
    bool exact = true;

    /// The place on the board: 1 for the top.
    std::uint64_t Place() const { return above + 1; }
    /// The share of the board at or above this place, in whole percent rounded up, 1 to 100:
    /// the best place is "top 1 %" however large the board.
    int TopPercent() const;

    /// The service's answer {"above": N, "total": T, "exact": B}; none when it is anything else
    /// (a negative or fractional count, more above than there are, a missing member).
    static std::optional<BoardRank> FromJson(const nlohmann::json& answer);
};

}  // namespace veltrane::cloud
