// The cascade preview's cost per change of place under the hand, on the Easy board (the
// largest) at its worst: the forecast alone, and the whole change as the game makes it (the
// forecast plus the outlines, arrows and points drawn on the real game screen). Goal: below
// 0.5 ms per change.
#include <benchmark/benchmark.h>

#include <random>
#include <string_view>

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/flow/CascadeForecast.h"
#include "core/flow/GameController.h"
#include "core/save/GameCodec.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "settings/CascadePreview.h"

namespace {

using namespace veltrane;

struct Worst {
    BoardValues board;
    std::vector<XY> cells;
    std::vector<int> values;
    size_t merges = 0;
};

// The crowded board and 2 × 2 drop with the longest cascade among many random ones.
const Worst& WorstCase() {
    static const Worst worst = [] {
        Worst best;
        std::mt19937 rng(2026);
        std::uniform_int_distribution<int> pick(0, 99);
        for (int round = 0; round < 3000; ++round) {
            BoardValues b;
            b.size = 8;
            const int base = 1 + pick(rng) % 5;
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    if (pick(rng) < 80) b.Set(XY(x, y), base + pick(rng) % 4);
            const int x = pick(rng) % 7, y = pick(rng) % 7;
            const std::vector<XY> cells{XY(x, y), XY(x + 1, y), XY(x, y + 1), XY(x + 1, y + 1)};
            for (const XY& c : cells) b.Set(c, 0);
            const std::vector<int> values{base, base + 1, base + 2, base + 3};
            const CascadeForecast f = CascadeForecast::Of(b, cells, values);
            if (f.merges.size() > best.merges) best = {b, cells, values, f.merges.size()};
        }
        return best;
    }();
    return worst;
}

void BM_CascadeForecastWorstEasy(benchmark::State& state) {
    const Worst& w = WorstCase();
    for (auto _ : state) benchmark::DoNotOptimize(CascadeForecast::Of(w.board, w.cells, w.values));
    state.counters["merges"] = static_cast<double>(w.merges);
}
BENCHMARK(BM_CascadeForecastWorstEasy)->Unit(benchmark::kMicrosecond);

// The whole change on the game screen: each step the hand moves between the worst place and a
// neighbouring one, so every step is a change (the forecast, then the marks rebuilt).
void BM_CascadePreviewHoverChangeEasy(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    const Worst& w = WorstCase();
    rt::TestWorld tw;
    Game g;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) g.onBoardValues.push_back(w.board.At(XY(x, y)));
    const auto bytes = EncodeGame(g);
    tw.Data().Write("/MySavedGameEasyNew.gameData",
                    std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    screens::InstallGameContent(tw.world());
    tw->LoadScreenNow(screens::kGameScreen);
    tw.Advance(1.0);
    CascadePreview::Set(tw, true);
    Base& board = *tw->FindWithTag("GameController")->GetComponent<GameController>()->MyBase();
    std::vector<int> other = w.values;
    std::swap(other[0], other[3]);  // the same cells, another order: another cascade
    bool flip = false;
    for (auto _ : state) {
        board.pieceHoverEvent.Invoke(w.cells, flip ? other : w.values);
        flip = !flip;
        state.PauseTiming();
        tw.Step();  // the frame: the replaced marks are removed
        state.ResumeTiming();
    }
    state.counters["merges"] = static_cast<double>(w.merges);
}
BENCHMARK(BM_CascadePreviewHoverChangeEasy)->Unit(benchmark::kMicrosecond);

}  // namespace
