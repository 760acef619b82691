// The tour search with display hooks that only count, as the command-line tool runs it.
#include <benchmark/benchmark.h>

#include "engine/board.h"
#include "engine/tour_search.h"

namespace {

// Both hooks below add to this one count; handing it to DoNotOptimize keeps their work observable.
long g_nHookCalls = 0;

void Search(int nStart) {
    // Runs inside the timed loop, so its cost is part of the figures.
    BeginTour(nStart);
    benchmark::DoNotOptimize(RunTourSearch(nStart));
}

void BM_SearchFrom(benchmark::State& state) {
    const int nStart = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Search(nStart);
    }
    benchmark::DoNotOptimize(g_nHookCalls);
}
BENCHMARK(BM_SearchFrom)->Arg(55)->Arg(0)->Arg(40)->Arg(50)->Unit(benchmark::kMicrosecond);

void BM_SearchAll64(benchmark::State& state) {
    for (auto _ : state) {
        // One iteration covers the whole board, so the reported time is for kSquareCount searches
        // together.
        for (int s = 0; s < kSquareCount; ++s) {
            Search(s);
        }
    }
    benchmark::DoNotOptimize(g_nHookCalls);
}
BENCHMARK(BM_SearchAll64)->Unit(benchmark::kMillisecond);

}  // namespace

// Defined outside the unnamed namespace, because a member function must be defined in a scope that
// encloses its class.
void CSquare::ShowNumber(bool, bool) {
    ++g_nHookCalls;
}

void CSquare::ClearNumber() {
    ++g_nHookCalls;
}

BENCHMARK_MAIN();
