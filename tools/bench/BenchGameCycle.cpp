// CPU cost of the game's frame steps: one whole drop cycle, and whole games played by the
// simulator's built-in player (moves per second).
#include <benchmark/benchmark.h>

#include "core/board/Base.h"
#include "core/flow/GameController.h"
#include "runtime/Log.h"
#include "tools/sim/SimGame.h"

namespace {

using namespace veltrane;

sim::SimScript CycleSetUp(bool reachesNine) {
    sim::SimScript s;
    // A 7 dropped beside a 7 that touches an 8: two passes and a cell reaching 9 (flight,
    // burst of particles). Otherwise a 3 between two 3s: one pass with two merges.
    if (reachesNine)
        s.board = std::vector<sim::SimCell>{{1, 0, 7}, {2, 0, 8}};
    else
        s.board = std::vector<sim::SimCell>{{4, 4, 3}, {2, 3, 3}};
    s.decks = std::vector<sim::SimDeck>{{0, {reachesNine ? 7 : 3}}, {1, {1, 2}}, {}};
    return s;
}

void DropCycle(benchmark::State& state, bool reachesNine) {
    rt::Log::SetQuiet(true);
    sim::SimGame game(sim::SimOptions{}, Difficulty::Easy);
    game.Open();
    const sim::SimScript setUp = CycleSetUp(reachesNine);
    const sim::SimMove move = reachesNine ? sim::SimMove{0, 0, 0, 0} : sim::SimMove{0, 3, 3, 0};
    uint64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game.World().Advance(2.5);  // earlier flights and particles are gone
        game.Apply(setUp);
        const uint64_t before = game.World()->FrameCount();
        state.ResumeTiming();
        auto result = game.Play(move);
        benchmark::DoNotOptimize(result);
        frames += game.World()->FrameCount() - before;
    }
    state.counters["framesPerCycle"] =
        benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
    state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_DropCycleTwoMerges(benchmark::State& state) { DropCycle(state, false); }
void BM_DropCycleChainToNine(benchmark::State& state) { DropCycle(state, true); }
BENCHMARK(BM_DropCycleTwoMerges)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropCycleChainToNine)->Unit(benchmark::kMicrosecond);

// Whole games by the greedy player, as `veltrane-sim autoplay` plays them.
void BM_AutoplayMoves(benchmark::State& state) {
    rt::Log::SetQuiet(true);
    const auto difficulty = static_cast<Difficulty>(state.range(0));
    sim::SimGame game(sim::SimOptions{}, difficulty);
    game.Open();
    rt::Random& pick = game.World()->Rand();
    int64_t moves = 0;
    for (auto _ : state) {
        if (game.Over()) {
            state.PauseTiming();
            game.FinishGameOver();
            game.Open();
            state.ResumeTiming();
        }
        auto choices = game.ValidMoves(false);
        const int chosen = game.ChooseGreedy(choices, pick);
        if (chosen < 0) continue;
        game.Play(choices[static_cast<size_t>(chosen)]);
        ++moves;
    }
    state.counters["moves"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayMoves)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

}  // namespace
