#include "core/flow/CascadeForecast.h"

#include <algorithm>

#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/flow/Promotion.h"
#include "core/grid/Helpers.h"

namespace veltrane {
namespace {

constexpr int kTarget = 9;

// The cycle's working state: numbers, matched flags and, per cell, which promotion list it
// holds (lists are shared by index, as the pieces share them by reference).
struct Play {
    BoardValues board;
    std::array<bool, BoardValues::kMaxSide * BoardValues::kMaxSide> matched{};
    std::array<int16_t, BoardValues::kMaxSide * BoardValues::kMaxSide> list{};
    std::vector<std::vector<int>> lists;

    static size_t Index(XY c) { return static_cast<size_t>(c.posy * BoardValues::kMaxSide + c.posx); }
    int NewList(std::vector<int> contents) {
        lists.push_back(std::move(contents));
        return static_cast<int>(lists.size() - 1);
    }
};

void Score(Play& p, XY at, CascadeForecast& out) {
    const Promotion::Points points = Promotion::Score(p.lists[static_cast<size_t>(p.list[Play::Index(at)])]);
    if (points.counts) {
        out.points += points.score;
        if (points.run > out.bestRun) out.bestRun = points.run;
    }
    p.list[Play::Index(at)] = static_cast<int16_t>(p.NewList({}));
}

}  // namespace

BoardValues BoardValues::Of(const Base& board) {
    BoardValues v;
    v.size = board.size < kMaxSide ? board.size : kMaxSide;
    for (int y = 0; y < v.size; ++y)
        for (int x = 0; x < v.size; ++x)
            if (const GamePiece* piece = board.GetGamePiece(x, y)) v.Set(XY(x, y), piece->value);
    return v;
}

CascadeForecast CascadeForecast::Of(const BoardValues& board, const std::vector<XY>& cells,
                                    const std::vector<int>& pieceValues) {
    CascadeForecast out;
    Play p;
    p.board = board;
    p.lists.reserve(32);
    const int size = std::min(board.size, BoardValues::kMaxSide);
    const size_t dropped = std::min(cells.size(), pieceValues.size());
    for (size_t i = 0; i < dropped; ++i)
        if (cells[i].posx < 0 || cells[i].posy < 0 || cells[i].posx >= size || cells[i].posy >= size) return out;
    for (size_t i = 0; i < dropped; ++i) p.board.Set(cells[i], pieceValues[i]);
    // Every resting piece starts the cycle with a list of its own value.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (const int v = p.board.At(XY(x, y)))
                p.list[Play::Index(XY(x, y))] = static_cast<int16_t>(p.NewList({v}));

    std::vector<XY> locations(cells.begin(), cells.begin() + static_cast<long>(dropped));
    std::vector<std::vector<XY>> matches;
    for (int pass = 0;; ++pass) {
        // Which equal neighbours each examined cell catches, first come first served.
        matches.assign(locations.size(), {});
        int count = 0;
        for (size_t i = 0; i < locations.size(); ++i) {
            const XY l = locations[i];
            const int v = p.board.At(l);
            if (!v) continue;
            for (int d = 0; d < 8; ++d) {
                const auto n = Helpers::NextGridXY(l.posx, l.posy, static_cast<Direction>(d), size);
                if (!n || p.board.At(*n) != v || p.matched[Play::Index(*n)]) continue;
                p.matched[Play::Index(*n)] = true;
                p.list[Play::Index(*n)] = p.list[Play::Index(l)];
                matches[i].push_back(*n);
                ++count;
            }
        }
        if (count == 0) break;
        ++out.passes;
        // The examined cells empty; each caught neighbour goes up by one, its list growing.
        std::vector<XY> nextRound;
        for (size_t i = 0; i < locations.size(); ++i) {
            if (matches[i].empty()) continue;
            p.board.Set(locations[i], 0);
            for (const XY& n : matches[i]) {
                nextRound.push_back(n);
                out.merges.push_back({locations[i], n, pass, static_cast<int>(out.merges.size())});
                const int up = p.board.At(n) + 1;
                p.board.Set(n, up);
                p.lists[static_cast<size_t>(p.list[Play::Index(n)])].push_back(up);
            }
        }
        // The target check: every 9 scores and leaves, row by row from the top.
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (p.board.At(XY(x, y)) == kTarget) {
                    Score(p, XY(x, y), out);
                    p.board.Set(XY(x, y), 0);
                    out.nines.push_back(XY(x, y));
                }
        locations = std::move(nextRound);
    }
    // The end of the cycle: every resting piece's list is settled.
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (p.board.At(XY(x, y))) Score(p, XY(x, y), out);
    out.after = p.board;
    return out;
}

}  // namespace veltrane
