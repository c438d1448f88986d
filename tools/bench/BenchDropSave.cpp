// What a drop costs the main thread, its save included, in a data folder on disk: the whole
// drop cycle and the save alone, each with the saves written behind (as the game does) and at
// once (as the game did). Wall time: a save that waits on the disk counts.
//   VELTRANE_BENCH_DIR  the folder to play in (default: a fresh one in the working folder)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/flow/GameController.h"
#include "runtime/Log.h"
#include "tools/sim/SimGame.h"

namespace {

using namespace veltrane;

struct DiskFolder {
    DiskFolder() {
        const char* given = std::getenv("VELTRANE_BENCH_DIR");
        std::string pattern = (given && *given ? std::string(given) : std::string(".")) + "/veltrane-bench-XXXXXX";
        if (char* made = mkdtemp(pattern.data())) path = made;
    }
    ~DiskFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

sim::SimScript TwoMerges() {
    sim::SimScript s;
    s.board = std::vector<sim::SimCell>{{4, 4, 3}, {2, 3, 3}};
    s.decks = std::vector<sim::SimDeck>{{0, {3}}, {1, {1, 2}}, {}};
    return s;
}

void BM_DropOnDisk(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    DiskFolder dir;
    sim::SimOptions options{dir.path, 1};
    options.writeBehind = state.range(0) != 0;
    {
        sim::SimGame game(options, Difficulty::Easy);
        game.Open();
        for (auto _ : state) {
            state.PauseTiming();
            game.World().Advance(2.5);
            game.Apply(TwoMerges());
            state.ResumeTiming();
            benchmark::DoNotOptimize(game.Play({0, 3, 3, 0}));
        }
    }
}
BENCHMARK(BM_DropOnDisk)->ArgName("writeBehind")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The save after a move alone: the saved game and the moves beside it.
void BM_SaveOnDisk(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    DiskFolder dir;
    sim::SimOptions options{dir.path, 1};
    options.writeBehind = state.range(0) != 0;
    {
        sim::SimGame game(options, Difficulty::Easy);
        game.Open();
        GameController& gc = game.Controller();
        for (auto _ : state) gc.PrepareGameSave();
    }
}
BENCHMARK(BM_SaveOnDisk)->ArgName("writeBehind")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
