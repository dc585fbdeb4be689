// The Hardy-Weinberg exact test of one locus at its default chain length, by number of alleles and of
// typed individuals (genotypes drawn at Hardy-Weinberg proportions, frequencies falling as 1 / rank).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "locus_statistics/exact_test.h"

namespace {

kivra::GenotypeCountTable randomTable(int alleles, int individuals) {
    std::mt19937 random(static_cast<unsigned>(alleles * 100003 + individuals));
    std::vector<double> weights(static_cast<std::size_t>(alleles));
    for (int i = 0; i < alleles; ++i) weights[i] = 1.0 / (i + 1);
    std::discrete_distribution<int> allele(weights.begin(), weights.end());
    kivra::GenotypeCountTable t;
    t.k = alleles;
    t.counts.assign(static_cast<std::size_t>(alleles) * (alleles + 1) / 2, 0);
    for (int n = 0; n < individuals; ++n)
        ++t.counts[kivra::GenotypeCountTable::index(allele(random), allele(random))];
    return t;
}

void ExactTestOfOneLocus(benchmark::State& state) {
    const kivra::GenotypeCountTable t =
        randomTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::uint64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(kivra::exactTestPValue(t, seed++));
}
BENCHMARK(ExactTestOfOneLocus)
    ->ArgsProduct({{2, 10, 40}, {60, 1000, 5000}})
    ->ArgNames({"alleles", "individuals"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
