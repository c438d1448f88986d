#pragma once
// Where a score stands on a board, from the board's index rows alone. The entries above a score
// are counted in the index as far as kExactRanks, so every rank a player near the top sees is
// exact at the moment it is asked. Beyond that, and for the total of a large board, a summary of
// the board's scores answers: its distinct values with the count at or above each, sampled down
// to a few thousand points. A summary is the board as it stands while the read cache has seen no
// change on the board's path since it was made (a commit of this process or of any other sharing
// the database); after one, it serves on for `rank_summary_ms` and is then made anew.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/service/ReadCache.h"
#include "server/store/TreeStore.h"

namespace vs {

struct RankAnswer {
    std::uint64_t above = 0;  ///< children after the score (and key) in the query's order
    std::uint64_t total = 0;  ///< children of the board holding the indexed child
    bool exact = true;        ///< both exact at this moment, not estimated from an older summary
};

class RankCounter {
public:
    /// Ranks up to this are always counted exactly.
    static constexpr std::uint64_t kExactRanks = 10000;

    /// Summaries are made anew from `store`, on a thread of the counter's own, once the database
    /// has changed and they are older than `remakeAfter`.
    RankCounter(TreeStore& store, ReadCache& changes, std::chrono::milliseconds remakeAfter);
    ~RankCounter();
    RankCounter(const RankCounter&) = delete;
    RankCounter& operator=(const RankCounter&) = delete;

    /// valueSort/keySort: the sort bytes from which on children count as above (the inclusive
    /// lower bound of the "above" range, built by the caller). `ticket` is the read cache's,
    /// taken before `tx` began.
    RankAnswer Rank(TreeTransaction& tx, std::uint64_t ticket, const Path& location, const std::string& child,
                    const std::string& valueSort, const std::string& keySort);

    /// One board's scores, sampled.
    struct Summary {
        struct Point {
            std::string value;        ///< a distinct value's sort bytes
            std::uint64_t atOrAbove;  ///< children holding it or a higher one
            std::uint64_t above;      ///< children holding a higher one
        };
        std::vector<Point> points;  ///< ascending; the lowest and highest values always kept
        std::uint64_t total = 0;
        /// The first kept point above `valueSort`; points.end() when there is none.
        std::vector<Point>::const_iterator Higher(const std::string& valueSort) const;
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
        Path location;
        std::string child;
        std::mutex firstBuild;  // the first summary of a board is made once, by the first asker
        std::shared_ptr<const Summary> summary;
        std::string storagePath;
        std::uint64_t ticket = 0;  // the read cache's, taken before the summary was read
        std::chrono::steady_clock::time_point madeAt;
        bool remaking = false;
    };
    std::shared_ptr<Board> BoardFor(const Path& location, const std::string& child);
    void Install(Board& board, std::shared_ptr<const Summary> summary, std::uint64_t ticket);
    void RemakeLater(const std::shared_ptr<Board>& board);
    void RemakeLoop();

    TreeStore& store;
    ReadCache& changes;
    std::chrono::milliseconds remakeAfter;
    std::mutex mutex;  // guards boards, lru, the queue and every Board's summary fields
    std::unordered_map<std::string, std::shared_ptr<Board>> boards;
    std::list<std::string> lru;  // most recently asked first
    std::vector<std::shared_ptr<Board>> queue;
    std::condition_variable wake;
    bool stopping = false;
    std::thread remaker;  // started with the first summary to make anew
};

}  // namespace vs
