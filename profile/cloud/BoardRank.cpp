#include "profile/cloud/BoardRank.h"

#include <algorithm>

namespace veltrane::cloud {

int BoardRank::TopPercent() const {
    const std::uint64_t of = std::max(total, Place());
    const std::uint64_t percent = (Place() * 100 + of - 1) / of;
    return static_cast<int>(std::clamp<std::uint64_t>(percent, 1, 100));
}

std::optional<BoardRank> BoardRank::FromJson(const nlohmann::json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto above = answer.find("above"), total = answer.find("total"), exact = answer.find("exact");
    if (above == answer.end() || total == answer.end() || !above->is_number_unsigned() || !total->is_number_unsigned())
        return std::nullopt;
    BoardRank rank;
    rank.above = above->get<std::uint64_t>();
    rank.total = total->get<std::uint64_t>();
    if (rank.above > rank.total) return std::nullopt;
    if (exact != answer.end()) {
        if (!exact->is_boolean()) return std::nullopt;
        rank.exact = exact->get<bool>();
    }
    return rank;
}

}  // namespace veltrane::cloud
