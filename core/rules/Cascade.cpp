#include "core/rules/Cascade.h"

#include <array>
#include <limits>

#include "core/rules/ChainScore.h"

namespace veltrane::rules {
namespace {

constexpr int kTarget = 9;
constexpr std::size_t kCells = Board::kMaxSide * Board::kMaxSide;

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

// The cycle's working state: per cell, whether it was caught in this drop and which list it
// holds (-1: none). Lists are shared by index, as the pieces share them.
struct Work {
    std::array<bool, kCells> matched{};
    std::array<int8_t, kCells> list{};
    std::array<Chain, kCells> lists;
    int listCount = 0;
};

void Settle(Work& w, Cell at, int pass, bool nine, CascadeOutcome& out) {
    int8_t& list = w.list[Board::Index(at)];
    ScoredChain chain{at, pass, nine};
    if (list >= 0) {
        const ChainPoints p = w.lists[static_cast<std::size_t>(list)].Points();
        chain.counts = p.counts;
        if (p.counts) {
            chain.points = p.score;
            chain.run = p.run;
            out.points = SaturatingAdd(out.points, p.score);
            if (p.run > out.bestRun) out.bestRun = p.run;
        }
    }
    list = -1;  // the piece starts a new, empty list
    out.chains.push_back(chain);
}

}  // namespace

void CascadeOutcome::Clear() {
    merges.clear();
    nines.clear();
    chains.clear();
    passes = 0;
    points = 0;
    bestRun = 0;
}

void PlayCascade(Board& board, std::span<const Cell> dropped, CascadeOutcome& out) {
    out.Clear();
    Work w;
    const int side = board.side;
    // Every resting piece starts the cycle with a list of its own value.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::size_t i = Board::Index({x, y});
            w.list[i] = -1;
            if (const int v = board.value[i]) {
                w.lists[static_cast<std::size_t>(w.listCount)].Add(v);
                w.list[i] = static_cast<int8_t>(w.listCount++);
            }
        }

    // Each cell is caught at most once a drop, so a drop never has more locations or merges
    // than the board has cells.
    std::array<Cell, kCells> locations{}, next{};
    std::size_t locationCount = 0;
    for (const Cell& c : dropped)
        if (locationCount < kCells) locations[locationCount++] = c;
    struct Catch {
        uint8_t location;
        Cell to;
    };
    std::array<Catch, kCells> catches{};

    for (int pass = 0;; ++pass) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < locationCount; ++i) {
            const Cell l = locations[i];
            const int v = board.At(l);
            if (!v) continue;
            for (const Cell& step : kNeighbourSteps) {
                const Cell n{l.x + step.x, l.y + step.y};
                if (!board.OnBoard(n) || board.At(n) != v || w.matched[Board::Index(n)]) continue;
                w.matched[Board::Index(n)] = true;
                w.list[Board::Index(n)] = w.list[Board::Index(l)];  // the very list, shared
                catches[count++] = {static_cast<uint8_t>(i), n};
            }
        }
        if (count == 0) break;
        ++out.passes;
        // The examined cells empty; each caught neighbour goes up by one, its list growing.
        std::size_t nextCount = 0;
        for (std::size_t k = 0; k < count;) {
            const Cell from = locations[catches[k].location];
            board.Set(from, 0);
            for (const uint8_t at = catches[k].location; k < count && catches[k].location == at; ++k) {
                const Cell n = catches[k].to;
                next[nextCount++] = n;
                out.merges.push_back({from, n, pass, static_cast<int>(out.merges.size())});
                const int up = board.At(n) + 1;
                board.Set(n, up);
                if (const int8_t list = w.list[Board::Index(n)]; list >= 0)
                    w.lists[static_cast<std::size_t>(list)].Add(up);
            }
        }
        // The target check: every 9 scores and leaves, row by row from the top.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (board.At({x, y}) == kTarget) {
                    Settle(w, {x, y}, pass, true, out);
                    board.Set({x, y}, 0);
                    out.nines.push_back({x, y});
                }
        locations = next;
        locationCount = nextCount;
    }
    // The end of the cycle: every resting piece's list is settled.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (board.At({x, y})) Settle(w, {x, y}, out.passes, false, out);
}

}  // namespace veltrane::rules
