// Pair-search kernels: the full scan of every pair of a group (no shortcut) and the exact search
// with its pruning, on random transmission sums.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "allocation/pair_kernel.h"

namespace {

struct Sums {
    int parents, loci;
    std::vector<double> sum1, sum2;
};

Sums randomSums(int parents, int loci) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(0.0, 2.0);
    Sums s{parents, loci, std::vector<double>(static_cast<std::size_t>(parents) * loci),
           std::vector<double>(static_cast<std::size_t>(parents) * loci)};
    for (auto& v : s.sum1) v = value(random);
    for (auto& v : s.sum2) v = value(random);
    return s;
}

// Every unordered pair of one group, row by row, at 12 loci.
void FullScanKernel(benchmark::State& state) {
    const int parents = static_cast<int>(state.range(0));
    const int loci = 12;
    const Sums s = randomSums(parents, loci);
    std::vector<double> own1(loci), own2(loci), row(parents);
    for (auto _ : state) {
        for (int a = 0; a + 1 < parents; ++a) {
            for (int k = 0; k < loci; ++k) {
                own1[k] = s.sum1[static_cast<std::size_t>(k) * parents + a];
                own2[k] = s.sum2[static_cast<std::size_t>(k) * parents + a];
            }
            kivra::pairRowLikelihoods(s.sum1.data(), s.sum2.data(), parents, own1.data(), own2.data(), loci,
                                      a + 1, parents, row.data());
            benchmark::DoNotOptimize(row.data());
        }
        benchmark::ClobberMemory();
    }
    const double pairLoci = static_cast<double>(parents) * (parents - 1) / 2 * loci;
    state.counters["pair_loci_per_s"] =
        benchmark::Counter(pairLoci * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(FullScanKernel)->Arg(250)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
