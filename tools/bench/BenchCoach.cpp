// The coach's answer on the largest board (Easy, 8 × 8), on one core: positions of coached Easy
// games, with rotations left to spend (every turn searched) and without. Goal: under 50 ms for
// every position, so the "Coach" button answers within a few frames.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "core/coach/Coach.h"

namespace {

using namespace veltrane;

// Every fourth position of coached Easy games, the opening included.
std::vector<rules::GameState> Positions(int rotations) {
    std::vector<rules::GameState> out;
    coach::Coach player;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        rules::GameState game = rules::GameState::NewGame(Difficulty::Easy, seed);
        game.rotationsLeft = rotations;
        for (int move = 0; move < 160 && !game.over; ++move) {
            if (move % 4 == 0) out.push_back(game);
            const coach::CoachPlan plan = player.Advise(game);
            if (!plan.found) break;
            game.Apply(plan.First());
            game.rotationsLeft = rotations;  // keep the turns in every position measured
        }
    }
    return out;
}

// The processor time of this thread: the figure that holds on a busy machine.
double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void AdviseAll(benchmark::State& state, int rotations) {
    const std::vector<rules::GameState> positions = Positions(rotations);
    coach::Coach coach;
    double slowest = 0;
    int64_t answers = 0, valued = 0;
    for (auto _ : state) {
        for (const rules::GameState& game : positions) {
            const double started = ThreadMs();
            const coach::CoachPlan plan = coach.Advise(game);
            const double ms = ThreadMs() - started;
            slowest = std::max(slowest, ms);
            valued += coach.LastPositions();
            ++answers;
            benchmark::DoNotOptimize(plan.value);
        }
    }
    state.counters["answers/s"] = benchmark::Counter(static_cast<double>(answers), benchmark::Counter::kIsRate);
    state.counters["slowest_ms"] = slowest;
    state.counters["positions/answer"] =
        static_cast<double>(valued) / static_cast<double>(std::max<int64_t>(answers, 1));
}

void BM_CoachAdviseEasyNoTurns(benchmark::State& state) { AdviseAll(state, 0); }
BENCHMARK(BM_CoachAdviseEasyNoTurns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

void BM_CoachAdviseEasyWithTurns(benchmark::State& state) { AdviseAll(state, 3); }
BENCHMARK(BM_CoachAdviseEasyWithTurns)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->Iterations(1);

}  // namespace
