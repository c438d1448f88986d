#include "server/service/RankCounter.h"

#include <algorithm>
#include <iostream>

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

std::vector<RankCounter::Summary::Point>::const_iterator RankCounter::Summary::Higher(
    const std::string& valueSort) const {
    return std::upper_bound(points.begin(), points.end(), valueSort,
                            [](const std::string& v, const Point& p) { return v < p.value; });
}

std::uint64_t RankCounter::Summary::Above(const std::string& valueSort, bool& exact) const {
    exact = true;
    auto higher = Higher(valueSort);
    if (higher == points.end()) return 0;        // at or above the highest value
    if (higher == points.begin()) return total;  // below the lowest
    const Point& lower = *(higher - 1);
    if (lower.value == valueSort) return lower.above;  // a kept value
    exact = false;                                     // somewhere between the two kept values
    return higher->atOrAbove + (lower.above - higher->atOrAbove) / 2;
}

RankCounter::RankCounter(TreeStore& s, ReadCache& c, std::chrono::milliseconds after)
    : store(s), changes(c), remakeAfter(after) {}

RankCounter::~RankCounter() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (remaker.joinable()) remaker.join();
}

std::shared_ptr<RankCounter::Board> RankCounter::BoardFor(const Path& location, const std::string& child) {
    const std::string name = StoragePath(location) + '\n' + child;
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
    auto board = std::make_shared<Board>();
    board->location = location;
    board->storagePath = StoragePath(location);
    board->child = child;
    return boards.emplace(name, std::move(board)).first->second;
}

void RankCounter::Install(Board& board, std::shared_ptr<const Summary> summary, std::uint64_t ticket) {
    std::lock_guard<std::mutex> lock(mutex);
    board.summary = std::move(summary);
    board.ticket = ticket;
    board.madeAt = std::chrono::steady_clock::now();
    board.remaking = false;
}

void RankCounter::RemakeLater(const std::shared_ptr<Board>& board) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (board->remaking || stopping) return;
        board->remaking = true;
        queue.push_back(board);
        if (!remaker.joinable()) remaker = std::thread([this] { RemakeLoop(); });
    }
    wake.notify_one();
}

// Requests never wait for a large board's summary to be made anew: the old one answers
// meanwhile, its answers marked as not exact where it was used.
void RankCounter::RemakeLoop() {
    std::unique_lock<std::mutex> lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || !queue.empty(); });
        if (stopping) return;
        std::shared_ptr<Board> board = queue.back();
        queue.pop_back();
        lock.unlock();
        try {
            store.CheckForeignChanges();
            const std::uint64_t ticket = changes.Ticket();
            std::unique_ptr<TreeTransaction> tx = store.Begin(false);
            Install(*board,
                    std::make_shared<const Summary>(
                        Summarize(tx->IndexValueCounts(board->location, board->child), kMaxPoints)),
                    ticket);
        } catch (const std::exception& e) {
            std::cerr << "rank: the summary of " << DisplayPath(board->location) << " was not made anew: " << e.what()
                      << "\n";
            std::lock_guard<std::mutex> again(mutex);
            board->madeAt = std::chrono::steady_clock::now();  // tried again after the same while
            board->remaking = false;
        }
        lock.lock();
    }
}

RankAnswer RankCounter::Rank(TreeTransaction& tx, std::uint64_t ticket, const Path& location, const std::string& child,
                             const std::string& valueSort, const std::string& keySort) {
    std::shared_ptr<Board> board = BoardFor(location, child);
    std::shared_ptr<const Summary> summary;
    bool fresh = false, old = false;
    auto look = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        summary = board->summary;
        fresh = summary && changes.UnchangedSince(board->ticket, board->storagePath);
        old = summary && !fresh && std::chrono::steady_clock::now() - board->madeAt >= remakeAfter;
    };
    look();
    if (!summary) {
        // The first question on a board makes its summary, from this request's own snapshot.
        std::lock_guard<std::mutex> first(board->firstBuild);
        look();
        if (!summary) {
            Install(*board,
                    std::make_shared<const Summary>(Summarize(tx.IndexValueCounts(location, child), kMaxPoints)),
                    ticket);
            look();
        }
    }
    if (old) RemakeLater(board);

    RankAnswer answer;
    const bool byValue = keySort == KeySortCeiling();  // no key: the ties are not above
    IndexRange walk;
    walk.lower = {valueSort, keySort};
    walk.limit = kExactRanks + 1;
    if (fresh) {
        // The summary is the board as it stands: the kept point just above the score counts
        // everything from there up, and only the rows between the score and it are walked.
        answer.total = summary->total;
        auto higher = summary->Higher(valueSort);
        if (higher != summary->points.end()) walk.upper = {higher->value, std::string()};
        const std::uint64_t between = tx.CountIndex(location, child, walk);
        if (between <= kExactRanks) {
            answer.above = between + (higher != summary->points.end() ? higher->atOrAbove : 0);
        } else {  // a crowd of ties between two kept points
            bool hit = false;
            answer.above = summary->Above(valueSort, hit);
            answer.exact = hit && byValue;
        }
    } else {
        // The board has changed since: the top ranks are counted from the top, the rest and
        // the total of a large board come from the summary as it was.
        answer.above = tx.CountIndex(location, child, walk);
        if (answer.above > kExactRanks) {
            bool hit = false;
            answer.above = std::max(kExactRanks + 1, summary->Above(valueSort, hit));
            answer.exact = false;
        }
        if (summary->total <= 2 * kExactRanks) {
            IndexRange all;
            all.limit = kExactRanks + 1;
            answer.total = tx.CountIndex(location, child, all);
            if (answer.total > kExactRanks) answer.exact = false;
        } else {
            answer.total = summary->total;
            answer.exact = false;
        }
    }
    answer.total = std::max(answer.total, answer.above);
    return answer;
}

}  // namespace vs
