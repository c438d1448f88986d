// What verifying a leaderboard entry costs: a long recorded game played again with the rules
// model, and the whole check as the server makes it (base64, the size and move caps, the rules
// model on the calling thread), also for a 200-move replay on one and on four threads.
// Goals: a 200-move replay in under 1 ms of CPU, and 2,000 such replays a second on 4 threads.
#include <benchmark/benchmark.h>

#include <map>

#include "core/flow/GameController.h"
#include "core/replay/ReplayCodec.h"
#include "formats/base64/Base64.h"
#include "runtime/Log.h"
#include "server/verify/ReplayVerifier.h"
#include "tools/sim/ReplayCheck.h"
#include "tools/sim/SimGame.h"

namespace {

using namespace veltrane;

// A greedy Easy game with turns allowed, `moves` moves long (such games go on and on): the kind of
// game a strong player uploads as a best, and longer.
const Replay& LongGame(int moves) {
    static std::map<int, Replay> games;
    if (auto it = games.find(moves); it != games.end()) return it->second;
    rt::Log::SetQuiet(true);
    sim::SimGame game({"", 1}, Difficulty::Easy);
    game.Open();
    sim::SimScript turns;
    turns.rotations = 1000000;
    game.Apply(turns);
    rt::Random pick(1);
    for (int played = 0; played < moves && !game.Over(); ++played) {
        const auto choices = game.ValidMoves(true);
        const int i = game.ChooseGreedy(choices, pick);
        if (i < 0) break;
        game.Play(choices[static_cast<size_t>(i)]);
    }
    Replay replay = game.Controller().Recorder().Current();
    replay.finalScore = game.Controller().TotalScore();
    return games[moves] = replay;
}

void Report(benchmark::State& state, const Replay& replay) {
    state.counters["moves"] = static_cast<double>(replay.moves.size());
    state.counters["moves/s"] =
        benchmark::Counter(static_cast<double>(replay.moves.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}

void BM_ReplayLongGameWithTheRules(benchmark::State& state) {
    const Replay& replay = LongGame(static_cast<int>(state.range(0)));
    sim::ReplayCheckOptions options;
    options.requireGameOver = false;
    options.requireStatedScore = false;
    for (auto _ : state) {
        auto result = sim::CheckReplay(replay, options);
        if (!result.ok) state.SkipWithError(result.error.c_str());
        benchmark::DoNotOptimize(result);
    }
    Report(state, replay);
}
BENCHMARK(BM_ReplayLongGameWithTheRules)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyLongGameAsTheServerDoes(benchmark::State& state) {
    const Replay& replay = LongGame(static_cast<int>(state.range(0)));
    const auto bytes = EncodeReplay(replay);
    const std::string text =
        base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    vs::ReplayVerifier verifier(vs::ReplayLimits{});
    for (auto _ : state) {
        auto outcome = verifier.Check(text);
        if (!outcome.ok || outcome.score != replay.finalScore) state.SkipWithError(outcome.error.c_str());
        benchmark::DoNotOptimize(outcome);
    }
    Report(state, replay);
}
BENCHMARK(BM_VerifyLongGameAsTheServerDoes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 200-move game as the game's upload carries it: base64 of the replay file.
struct Upload {
    std::string text;
    int32_t score = 0;
};

const Upload& Upload200() {
    static const Upload upload = [] {
        const Replay& replay = LongGame(200);
        const auto bytes = EncodeReplay(replay);
        return Upload{base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())),
                      replay.finalScore};
    }();
    return upload;
}

// Per replay in CPU time (the figure that holds on a busy machine); on 4 threads the rate is what
// the verification pool can take, every thread checking with the one verifier as the server does.
void BM_Verify200MoveReplay(benchmark::State& state) {
    static vs::ReplayVerifier verifier(vs::ReplayLimits{100000, 30000, 100000, 64});
    const Upload& upload = Upload200();
    for (auto _ : state) {
        auto outcome = verifier.Check(upload.text);
        if (!outcome.ok || outcome.score != upload.score) state.SkipWithError(outcome.error.c_str());
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["replays/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Verify200MoveReplay)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(BM_Verify200MoveReplay)->Unit(benchmark::kMicrosecond)->Threads(4)->UseRealTime();

}  // namespace
