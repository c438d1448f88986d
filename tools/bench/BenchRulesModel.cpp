// The rules model on its own: greedy Normal games (no world, no scene). Applying the moves of
// recorded games (goal: 1,000,000 moves a second on one core), and whole games with the greedy
// player choosing every move as `veltrane-sim autoplay --no-scene` does (goal: 200,000 a second).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/rules/GameState.h"
#include "tools/sim/ModelPlayer.h"

namespace {

using namespace veltrane;

struct Recorded {
    uint64_t seed = 0;
    std::vector<rules::Move> moves;
};

// Greedy Normal games, each played to its end.
const std::vector<Recorded>& GreedyGames() {
    static const std::vector<Recorded> games = [] {
        std::vector<Recorded> out;
        rt::Random pick(7);
        std::vector<rules::Move> choices;
        for (uint64_t seed = 1; seed <= 50; ++seed) {
            Recorded r{seed, {}};
            rules::GameState game = rules::GameState::NewGame(Difficulty::Normal, seed);
            while (!game.over) {
                sim::ModelMoves(game, false, choices);
                const int chosen = sim::ChooseGreedy(game, choices, pick);
                if (chosen < 0) break;
                r.moves.push_back(choices[static_cast<size_t>(chosen)]);
                game.Apply(r.moves.back());
            }
            out.push_back(std::move(r));
        }
        return out;
    }();
    return games;
}

void BM_ModelAppliesGreedyNormalGames(benchmark::State& state) {
    const auto& games = GreedyGames();
    rules::MoveOutcome outcome;
    int64_t moves = 0;
    for (auto _ : state) {
        for (const Recorded& r : games) {
            rules::GameState game = rules::GameState::NewGame(Difficulty::Normal, r.seed);
            for (const rules::Move& m : r.moves) game.Apply(m, outcome);
            if (!game.over) state.SkipWithError("a recorded game did not end the same");
            moves += static_cast<int64_t>(r.moves.size());
            benchmark::DoNotOptimize(game.score);
        }
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelAppliesGreedyNormalGames)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ModelGreedyPlayerWithoutScene(benchmark::State& state) {
    rt::Random pick(11);
    std::vector<rules::Move> choices;
    rules::MoveOutcome outcome;
    int64_t moves = 0;
    uint64_t seed = 1000;
    for (auto _ : state) {
        rules::GameState game = rules::GameState::NewGame(Difficulty::Normal, seed++);
        while (!game.over) {
            sim::ModelMoves(game, false, choices);
            const int chosen = sim::ChooseGreedy(game, choices, pick);
            if (chosen < 0) break;
            game.Apply(choices[static_cast<size_t>(chosen)], outcome);
            ++moves;
        }
        benchmark::DoNotOptimize(game.score);
    }
    state.counters["moves/s"] = benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ModelGreedyPlayerWithoutScene)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

}  // namespace
