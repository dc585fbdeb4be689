#include "locus_statistics/hardy_weinberg.h"

#include <algorithm>

#include "locus_statistics/chi_square.h"

namespace kivra {
namespace {

struct GenotypeClass {
    double observed = 0.0;
    double expected = 0.0;
};

}  // namespace

std::string testName(HardyWeinbergTest test) {
    switch (test) {
        case HardyWeinbergTest::Exact:
            return "exact";
        case HardyWeinbergTest::ChiSquare:
            return "chi-square";
        case HardyWeinbergTest::None:
            break;
    }
    return "";
}

GenotypeCountTable typedGenotypeTable(const LocusGenotypes& locus) {
    std::vector<long> copies(locus.sizes.size(), 0);
    for (int i = 0; i < locus.alleleCount(); ++i)
        for (int j = 0; j <= i; ++j) {
            copies[i] += locus.genotypeCount(i, j);
            copies[j] += locus.genotypeCount(i, j);
        }
    std::vector<int> carried;
    for (int i = 0; i < locus.alleleCount(); ++i)
        if (copies[i] > 0) carried.push_back(i);
    GenotypeCountTable table;
    table.k = static_cast<int>(carried.size());
    table.counts.assign(static_cast<std::size_t>(table.k) * (table.k + 1) / 2, 0);
    for (int i = 0; i < table.k; ++i)
        for (int j = 0; j <= i; ++j)
            table.counts[GenotypeCountTable::index(i, j)] = locus.genotypeCount(carried[i], carried[j]);
    return table;
}

std::optional<double> pooledChiSquarePValue(const GenotypeCountTable& table) {
    const double n = static_cast<double>(table.individuals());
    if (n <= 0 || table.k < 2) return std::nullopt;
    const std::vector<long> copies = table.alleleCopies();
    std::vector<GenotypeClass> classes;
    for (int i = 0; i < table.k; ++i)
        for (int j = 0; j <= i; ++j) {
            const double pi = copies[i] / (2.0 * n), pj = copies[j] / (2.0 * n);
            classes.push_back({static_cast<double>(table.at(i, j)), (i == j ? 1.0 : 2.0) * n * pi * pj});
        }
    std::sort(classes.begin(), classes.end(),
              [](const GenotypeClass& a, const GenotypeClass& b) { return a.expected < b.expected; });
    // Pool from the rarest class on until the pool and every class left reach the minimal count.
    std::vector<GenotypeClass> tested;
    GenotypeClass pool;
    bool pooling = false;
    std::size_t next = 0;
    while (next < classes.size() && classes[next].expected < MinimalExpectedCount) {
        pool.observed += classes[next].observed;
        pool.expected += classes[next].expected;
        pooling = true;
        ++next;
    }
    while (pooling && pool.expected < MinimalExpectedCount && next < classes.size()) {
        pool.observed += classes[next].observed;
        pool.expected += classes[next].expected;
        ++next;
    }
    if (pooling) tested.push_back(pool);
    tested.insert(tested.end(), classes.begin() + static_cast<std::ptrdiff_t>(next), classes.end());
    const int df = static_cast<int>(tested.size()) - table.k;
    if (df < 1) return std::nullopt;
    double statistic = 0.0;
    for (const GenotypeClass& c : tested) {
        if (c.expected <= 0.0) continue;  // only a pool of classes of no expected count: nothing to add
        const double d = c.observed - c.expected;
        statistic += d * d / c.expected;
    }
    return chiSquareUpperTail(statistic, df);
}

HardyWeinbergResult hardyWeinbergTest(const LocusGenotypes& locus, std::uint64_t seed,
                                      const ExactTestChain& chain) {
    if (locus.typed == 0) return {};
    const GenotypeCountTable table = typedGenotypeTable(locus);
    if (locus.typed <= ExactTestMaxIndividuals || table.k < 2)
        return {HardyWeinbergTest::Exact, exactTestPValue(table, seed, chain)};
    const std::optional<double> p = pooledChiSquarePValue(table);
    return {p ? HardyWeinbergTest::ChiSquare : HardyWeinbergTest::None, p};
}

}  // namespace kivra
