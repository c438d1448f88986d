#include "server/service/RankCounter.h"

#include <algorithm>

#include "server/dialect/Ordering.h"

namespace vs {

RankCounter::Summary RankCounter::Summarize(const std::vector<std::pair<std::string, std::uint64_t>>& valueCounts,
                                            std::size_t maxPoints) {
    Summary s;
    const std::size_t n = valueCounts.size();
    if (n == 0) return s;
    const std::size_t step = (n + maxPoints - 1) / std::max<std::size_t>(maxPoints, 1);
    std::vector<std::uint64_t> atOrAbove(n);
    std::uint64_t running = 0;
    for (std::size_t i = n; i-- > 0;) atOrAbove[i] = running += valueCounts[i].second;
    s.total = running;
    for (std::size_t i = 0; i < n; ++i)
        if (i % step == 0 || i == n - 1)
            s.points.push_back({valueCounts[i].first, atOrAbove[i], atOrAbove[i] - valueCounts[i].second});
    return s;
}

std::uint64_t RankCounter::Summary::Above(const std::string& valueSort, bool& exact) const {
    exact = true;
    auto higher = std::upper_bound(points.begin(), points.end(), valueSort,
                                   [](const std::string& v, const Point& p) { return v < p.value; });
    if (higher == points.end()) return 0;        // at or above the highest value
    if (higher == points.begin()) return total;  // below the lowest
    const Point& lower = *(higher - 1);
    if (lower.value == valueSort) return lower.above;  // a kept value
    exact = false;                                     // somewhere between the two kept values
    return higher->atOrAbove + (lower.above - higher->atOrAbove) / 2;
}

std::shared_ptr<RankCounter::Board> RankCounter::BoardFor(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex);
    auto it = boards.find(name);
    if (it != boards.end()) {
        lru.remove(name);
        lru.push_front(name);
        return it->second;
    }
    // Old days' boards are asked no more: the least recently asked goes first.
    while (boards.size() >= kMaxBoards && !lru.empty()) {
        boards.erase(lru.back());
        lru.pop_back();
    }
    lru.push_front(name);
    return boards.emplace(name, std::make_shared<Board>()).first->second;
}

std::pair<std::shared_ptr<const RankCounter::Summary>, bool> RankCounter::SummaryOf(TreeTransaction& tx,
                                                                                    std::int64_t generation,
                                                                                    const Path& location,
                                                                                    const std::string& child) {
    std::shared_ptr<Board> board = BoardFor(StoragePath(location) + '\n' + child);
    auto usable = [&]() -> std::shared_ptr<const Summary> {
        std::lock_guard<std::mutex> lock(mutex);
        if (board->summary &&
            (board->generation == generation || std::chrono::steady_clock::now() - board->madeAt < refreshAfter))
            return board->summary;
        return nullptr;
    };
    auto current = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return std::make_pair(board->summary, board->generation == generation);
    };
    if (usable()) return current();
    std::unique_lock<std::mutex> rebuilding(board->rebuild, std::try_to_lock);
    if (!rebuilding.owns_lock()) {
        // Another request is rebuilding it: an older summary serves meanwhile.
        if (auto kept = current(); kept.first) return kept;
        rebuilding.lock();
        if (usable()) return current();
    }
    auto made = std::make_shared<const Summary>(Summarize(tx.IndexValueCounts(location, child), kMaxPoints));
    std::lock_guard<std::mutex> lock(mutex);
    board->summary = made;
    board->generation = generation;
    board->madeAt = std::chrono::steady_clock::now();
    return {made, true};
}

RankAnswer RankCounter::Rank(TreeTransaction& tx, std::int64_t generation, const Path& location,
                             const std::string& child, const std::string& valueSort, const std::string& keySort) {
    RankAnswer answer;
    IndexRange above;
    above.lower = {valueSort, keySort};
    above.limit = kExactRanks + 1;
    answer.above = tx.CountIndex(location, child, above);
    const bool aboveExact = answer.above <= kExactRanks;

    // A board known to be large takes its total from the summary; a small one is counted.
    std::shared_ptr<const Summary> known;
    {
        std::shared_ptr<Board> board = BoardFor(StoragePath(location) + '\n' + child);
        std::lock_guard<std::mutex> lock(mutex);
        known = board->summary;
    }
    bool totalExact = false;
    if (!known || known->total <= 2 * kExactRanks) {
        IndexRange all;
        all.limit = kExactRanks + 1;
        answer.total = tx.CountIndex(location, child, all);
        totalExact = answer.total <= kExactRanks;
    }
    if (aboveExact && totalExact) return answer;

    auto [summary, fresh] = SummaryOf(tx, generation, location, child);
    answer.exact = fresh;
    if (!totalExact) answer.total = summary->total;
    if (!aboveExact) {
        bool hit = false;
        answer.above = std::max(kExactRanks + 1, summary->Above(valueSort, hit));
        // Ties beyond the exact ranks are not told apart by key.
        if (!hit || keySort != KeySortCeiling()) answer.exact = false;
    }
    answer.total = std::max(answer.total, answer.above);
    return answer;
}

}  // namespace vs
