// Reading a query bound must cost the same per byte whatever the value holds: a value made of
// commas (each once a place to re-parse from) must not cost more per byte as it grows.

#include "server/dialect/Query.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// A string that never closes, with a comma every other byte: each comma once began another
// attempt that read to the end, so this cost grew with the square of the length.
std::string CommaBound(std::size_t bytes) {
    std::string text = "\"";
    while (text.size() < bytes) text += "a,";
    return text;
}

// A string bound with a key, both full of commas: the longest path through a good value.
std::string KeyedBound(std::size_t bytes) {
    std::string inner;
    while (inner.size() < bytes / 2) inner += "a,";
    return "\"" + inner + "\",\"" + inner + "\"";
}

void MeasureBound(benchmark::State& state, const std::string& text) {
    for (auto _ : state) benchmark::DoNotOptimize(vs::ParseBound(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

void BM_ParseBoundCommas(benchmark::State& state) {
    MeasureBound(state, CommaBound(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ParseBoundCommas)->RangeMultiplier(4)->Range(256, 64 << 10)->Complexity(benchmark::oN);

void BM_ParseBoundKeyed(benchmark::State& state) {
    MeasureBound(state, KeyedBound(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_ParseBoundKeyed)->RangeMultiplier(4)->Range(256, 64 << 10)->Complexity(benchmark::oN);

// A whole request's query string with the longest bound the server takes.
void BM_ParseQueryLongestBound(benchmark::State& state) {
    const std::string raw = "orderBy=%22score%22&limitToLast=100&startAt=" + CommaBound(vs::kMaxQueryValueBytes);
    for (auto _ : state) {
        vs::Query q;
        benchmark::DoNotOptimize(vs::ParseQuery(raw, q));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * raw.size()));
}
BENCHMARK(BM_ParseQueryLongestBound);

}  // namespace
