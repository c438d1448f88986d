#include "core/rules/Cascade.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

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
// holds. A piece starts the cycle with a list of its own value (kOwn); the first time it catches
// a neighbour that list becomes a real one in the arena, shared by index as the pieces share
// it. A settled piece holds none (kNone).
constexpr int8_t kOwn = -2;
constexpr int8_t kNone = -1;

struct Work {
    std::array<bool, kCells> matched{};
    std::array<int8_t, kCells> list;
    std::array<Chain, kCells> lists;  // no more lists than catches, no more catches than cells
    int listCount = 0;
};

void Settle(Work& w, std::size_t i, Cell at, int pass, bool nine, CascadeOutcome& out) {
    const int8_t list = w.list[i];
    w.list[i] = kNone;     // the piece starts a new, empty list
    if (list < 0) return;  // its own value alone, or none: nothing to score
    const ChainPoints p = w.lists[static_cast<std::size_t>(list)].Points();
    if (!p.counts) return;
    out.chains.push_back({at, pass, nine, p.score, p.run});
    out.points = SaturatingAdd(out.points, p.score);
    if (p.run > out.bestRun) out.bestRun = p.run;
}

}  // namespace

void CascadeOutcome::Clear() {
    merges.clear();
    nines.clear();
    ninePasses.clear();
    chains.clear();
    passes = 0;
    points = 0;
    bestRun = 0;
}

void PlayCascade(Board& board, std::span<const Cell> dropped, CascadeOutcome& out) {
    out.Clear();
    Work w;
    w.list.fill(kOwn);
    const int side = board.side;
    // The game never leaves a 9 resting; a board set up by hand may, and the target check
    // then looks at every cell, as the game's does.
    const bool restingNines =
        std::any_of(board.value.begin(), board.value.end(), [](int8_t v) { return v >= kTarget; });

    // Each cell is caught at most once a drop, so a drop never has more locations or merges
    // than the board has cells.
    std::array<Cell, kCells> rounds[2];
    Cell* locations = rounds[0].data();
    Cell* next = rounds[1].data();
    std::size_t locationCount = 0;
    for (const Cell& c : dropped)
        if (locationCount < kCells) locations[locationCount++] = c;
    struct Catch {
        uint8_t location;
        Cell to;
    };
    std::array<Catch, kCells> catches;
    std::array<uint8_t, kCells> reachedNine;

    for (int pass = 0;; ++pass) {
        std::size_t count = 0;
        for (std::size_t i = 0; i < locationCount; ++i) {
            const Cell l = locations[i];
            const std::size_t li = Board::Index(l);
            const int v = board.value[li];
            if (!v) continue;
            for (const Cell& step : kNeighbourSteps) {
                const Cell n{l.x + step.x, l.y + step.y};
                if (!board.OnBoard(n)) continue;
                const std::size_t ni = Board::Index(n);
                if (board.value[ni] != v || w.matched[ni]) continue;
                w.matched[ni] = true;
                if (w.list[li] == kOwn) {
                    Chain& own = w.lists[static_cast<std::size_t>(w.listCount)];
                    own = Chain{};
                    own.Add(v);
                    w.list[li] = static_cast<int8_t>(w.listCount++);
                }
                w.list[ni] = w.list[li];  // the very list, shared
                catches[count++] = {static_cast<uint8_t>(i), n};
            }
        }
        if (count == 0) break;
        ++out.passes;
        // The examined cells empty; each caught neighbour goes up by one, its list growing.
        std::size_t nextCount = 0, nines = 0;
        for (std::size_t k = 0; k < count;) {
            const Cell from = locations[catches[k].location];
            board.Set(from, 0);
            for (const uint8_t at = catches[k].location; k < count && catches[k].location == at; ++k) {
                const Cell n = catches[k].to;
                const std::size_t ni = Board::Index(n);
                next[nextCount++] = n;
                out.merges.push_back({from, n, pass, static_cast<int>(out.merges.size())});
                const int up = board.value[ni] + 1;
                board.value[ni] = static_cast<int8_t>(up);
                w.lists[static_cast<std::size_t>(w.list[ni])].Add(up);
                if (up == kTarget) reachedNine[nines++] = static_cast<uint8_t>(ni);
            }
        }
        // The target check: every 9 scores and leaves, row by row from the top. Only a cell
        // that went up in this pass can have reached it.
        if (restingNines) {
            nines = 0;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                    if (board.At({x, y}) == kTarget) reachedNine[nines++] = static_cast<uint8_t>(Board::Index({x, y}));
        }
        std::sort(reachedNine.begin(), reachedNine.begin() + static_cast<std::ptrdiff_t>(nines));
        for (std::size_t k = 0; k < nines; ++k) {
            const std::size_t i = reachedNine[k];
            if (board.value[i] != kTarget) continue;  // emptied again as an examined cell
            const Cell at{static_cast<int>(i % Board::kMaxSide), static_cast<int>(i / Board::kMaxSide)};
            Settle(w, i, at, pass, true, out);
            board.value[i] = 0;
            out.nines.push_back(at);
            out.ninePasses.push_back(pass);
        }
        std::swap(locations, next);
        locationCount = nextCount;
    }
    // The end of the cycle: every resting piece's list is settled (only grown ones score).
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const std::size_t i = Board::Index({x, y});
            if (board.value[i] && w.list[i] >= 0) Settle(w, i, {x, y}, out.passes, false, out);
        }
}

}  // namespace veltrane::rules
