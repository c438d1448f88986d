// Saving and restoring a game must stay well under a millisecond.

#include "core/save/GameCodec.h"

#include <benchmark/benchmark.h>

namespace {

// The three benchmarks share this game, so their times cover the same data. The 64 cells cycle
// through 0 to 8: seven full rounds, then a last 0 at i = 63. They make the 8 by 8 board that
// matches the 8 given to DecodeSavedGame.
veltrane::Game BusyEasyGame() {
    veltrane::Game g;
    g.bestScore = 123456;
    g.totalScore = 7890;
    for (int i = 0; i < 64; ++i) {
        g.onBoardValues.push_back(i % 9);
    }
    g.deck0 = {1, 2, 3, 4};
    g.deck1 = {5, 6, 7};
    g.deck2 = {8};
    g.deck0type = 9;
    g.deck1type = 3;
    g.deck2type = 0;
    return g;
}

void BM_EncodeGame(benchmark::State& state) {
    const veltrane::Game game = BusyEasyGame();
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltrane::EncodeGame(game));
    }
}
BENCHMARK(BM_EncodeGame);

void BM_DecodeGame(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed.
    const std::vector<uint8_t> bytes = veltrane::EncodeGame(BusyEasyGame());
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltrane::DecodeSavedGame(bytes, 8));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeGame);

void BM_SaveAndRestore(benchmark::State& state) {
    const veltrane::Game game = BusyEasyGame();
    for (auto _ : state) {
        const veltrane::GameDecodeResult r = veltrane::DecodeSavedGame(veltrane::EncodeGame(game), 8);
        // SkipWithError does not leave the loop by itself; without the break, r.game would be
        // dereferenced below after a failed decode.
        if (!r) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.game->onBoardValues.data());
    }
}
BENCHMARK(BM_SaveAndRestore);

}  // namespace
