#pragma once
// Where a score stands on a board, from the board's index rows alone. The entries above a score
// are counted in the index as far as kExactRanks, so every rank a player near the top sees is
// exact at the moment it is asked. Beyond that, and for the total of a large board, a summary of
// the board's scores is used: the distinct values with the count at or above each, sampled down
// to a few thousand points, rebuilt from the index when the database has changed since it was
// made and it is older than a moment. Another process's writes move the generation too, so the
// summary follows every process sharing the database.
#include <chrono>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/store/TreeStore.h"

namespace vs {

struct RankAnswer {
    std::uint64_t above = 0;  ///< children after the score (and key) in the query's order
    std::uint64_t total = 0;  ///< children of the board holding the indexed child
    bool exact = true;        ///< both counted at this moment, not taken from a summary
};

class RankCounter {
public:
    /// Ranks up to this are always counted exactly.
    static constexpr std::uint64_t kExactRanks = 10000;

    explicit RankCounter(std::chrono::milliseconds remakeAfter = std::chrono::milliseconds(2000))
        : refreshAfter(remakeAfter) {}

    /// valueSort/keySort: the sort bytes after which children count as above (inclusive lower
    /// bound of the "above" range, built by the caller).
    RankAnswer Rank(TreeTransaction& tx, std::int64_t generation, const Path& location, const std::string& child,
                    const std::string& valueSort, const std::string& keySort);

    /// One board's scores, sampled: what answers beyond the exact ranks.
    struct Summary {
        struct Point {
            std::string value;        ///< a distinct value's sort bytes
            std::uint64_t atOrAbove;  ///< children holding it or a higher one
            std::uint64_t above;      ///< children holding a higher one
        };
        std::vector<Point> points;  ///< ascending; the lowest and highest values always kept
        std::uint64_t total = 0;
        /// Children whose value sorts after `valueSort`: exact at a kept point, else halfway
        /// between the two kept points around it (`exact` says which).
        std::uint64_t Above(const std::string& valueSort, bool& exact) const;
    };
    static Summary Summarize(const std::vector<std::pair<std::string, std::uint64_t>>& valueCounts,
                             std::size_t maxPoints);

private:
    static constexpr std::size_t kMaxPoints = 4096;
    static constexpr std::size_t kMaxBoards = 32;
    struct Board {
        std::mutex rebuild;  // one rebuild of a board at a time; others use what there is
        std::shared_ptr<const Summary> summary;
        std::int64_t generation = -1;
        std::chrono::steady_clock::time_point madeAt;
    };
    std::shared_ptr<Board> BoardFor(const std::string& name);
    /// The board's summary, and whether it was made at `generation`.
    std::pair<std::shared_ptr<const Summary>, bool> SummaryOf(TreeTransaction& tx, std::int64_t generation,
                                                              const Path& location, const std::string& child);

    std::chrono::milliseconds refreshAfter;
    std::mutex mutex;  // guards boards, lru and every Board's summary fields
    std::unordered_map<std::string, std::shared_ptr<Board>> boards;
    std::list<std::string> lru;  // most recently asked first
};

}  // namespace vs
