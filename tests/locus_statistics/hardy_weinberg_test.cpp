#include "locus_statistics/hardy_weinberg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

#include "locus_statistics/chain_random.h"
#include "locus_statistics/chi_square.h"
#include "locus_statistics/exact_test.h"

namespace kivra {
namespace {

// A table from its lower triangle given row by row: {a00}, {a10, a11}, {a20, a21, a22}, ...
GenotypeCountTable table(const std::vector<std::vector<long>>& rows) {
    GenotypeCountTable t;
    t.k = static_cast<int>(rows.size());
    for (const auto& row : rows)
        for (long a : row) t.counts.push_back(a);
    return t;
}

// The exact p-value by listing every table with the observed allele counts.
double enumeratedPValue(const GenotypeCountTable& observed) {
    const std::vector<long> copies = observed.alleleCopies();
    const int k = observed.k;
    auto logP = [k](const std::vector<long>& cells) {
        double v = 0;
        for (int i = 0; i < k; ++i)
            for (int j = 0; j <= i; ++j) {
                const long a = cells[GenotypeCountTable::index(i, j)];
                v += (i != j ? a * std::log(2.0) : 0.0) - std::lgamma(a + 1.0);
            }
        return v;
    };
    const double observedLogP = logP(observed.counts);
    double all = 0, notMoreLikely = 0;
    std::vector<long> cells(observed.counts.size(), 0);
    std::vector<long> left = copies;  // copies of each allele not yet in a heterozygote
    // Every choice of the heterozygote cells, in order; each homozygote then holds half of what its allele
    // has left, when that is whole.
    std::vector<std::pair<int, int>> heterozygotes;
    for (int i = 0; i < k; ++i)
        for (int j = 0; j < i; ++j) heterozygotes.push_back({i, j});
    std::function<void(std::size_t)> fill = [&](std::size_t h) {
        if (h == heterozygotes.size()) {
            for (int i = 0; i < k; ++i) {
                if (left[i] % 2 != 0) return;
                cells[GenotypeCountTable::index(i, i)] = left[i] / 2;
            }
            const double v = logP(cells);
            all += std::exp(v);
            if (v <= observedLogP + 1e-9) notMoreLikely += std::exp(v);
            return;
        }
        const auto [i, j] = heterozygotes[h];
        for (long a = 0; a <= std::min(left[i], left[j]); ++a) {
            cells[GenotypeCountTable::index(i, j)] = a;
            left[i] -= a;
            left[j] -= a;
            fill(h + 1);
            left[i] += a;
            left[j] += a;
        }
    };
    fill(0);
    return notMoreLikely / all;
}

TEST(ExactTest, MatchesTheEnumeratedPValue) {
    const std::vector<GenotypeCountTable> cases = {
        table({{1}, {1, 0}, {0, 1, 1}}),                // the hand-worked locus: 3, 2, 3 copies
        table({{2}, {0, 0}, {0, 0, 2}}),                // two homozygotes of each: p = 3/35
        table({{4}, {1, 3}, {0, 1, 1}}),                // a deficit of heterozygotes
        table({{0}, {3, 0}, {2, 2, 0}, {1, 1, 1, 0}}),  // an excess
        table({{3}, {2, 1}, {1, 0, 2}, {0, 2, 1, 3}}),
        table({{10}, {4, 6}}),  // two alleles
        // Six alleles of two copies among six individuals: a sparse table, most cells empty.
        table({{0}, {1, 0}, {0, 0, 1}, {0, 0, 0, 0}, {1, 0, 0, 1, 0}, {0, 1, 0, 1, 0, 0}}),
    };
    for (const GenotypeCountTable& t : cases) {
        const double expected = enumeratedPValue(t);
        EXPECT_NEAR(exactTestPValue(t, 7), expected, 0.01) << "table of " << t.individuals();
    }
    EXPECT_NEAR(enumeratedPValue(cases[1]), 3.0 / 35.0, 1e-12);
}

TEST(ExactTest, StrongDeficitOfHeterozygotes) {
    // 100 individuals, 21 AA, 28 AB, 51 BB (70 copies of A, 42 heterozygotes expected): a p-value far in
    // the tail, where the chain must still agree with the enumeration.
    const GenotypeCountTable t = table({{21}, {28, 51}});
    const double expected = enumeratedPValue(t);
    EXPECT_LT(expected, 0.001);
    EXPECT_NEAR(exactTestPValue(t, 1), expected, 0.002);
}

TEST(ExactTest, ManyAllelesInFewIndividualsStillMix) {
    // 30 alleles among 40 individuals, mostly heterozygous, with a few homozygotes of common alleles: a
    // chain that stood still on such a table would give values that depend on the seed.
    GenotypeCountTable t;
    t.k = 30;
    t.counts.assign(30 * 31 / 2, 0);
    for (int m = 0; m < 36; ++m) ++t.counts[GenotypeCountTable::index(m % 30, (m * 7 + 3) % 30)];
    for (int m = 0; m < 4; ++m) ++t.counts[GenotypeCountTable::index(m, m)];
    const double first = exactTestPValue(t, 1);
    for (std::uint64_t seed : {2, 3, 4}) EXPECT_NEAR(exactTestPValue(t, seed), first, 0.02) << seed;
}

// The chain as first written: every step lists the four cells it changes, merging a cell named twice,
// and adds their log ratios in that order. The test's own chain must count the same steps.
double straightforwardPValue(const GenotypeCountTable& observed, std::uint64_t seed,
                             const ExactTestChain& chain) {
    constexpr double log2 = 0.693147180559945309417;
    std::vector<long> counts = observed.counts;
    std::vector<int> genes;
    for (int i = 0; i < observed.k; ++i)
        for (int j = 0; j <= i; ++j)
            for (long c = 0; c < observed.at(i, j); ++c) {
                genes.push_back(i);
                genes.push_back(j);
            }
    std::vector<double> logFactorial(genes.size() / 2 + 3);
    for (std::size_t a = 0; a < logFactorial.size(); ++a)
        logFactorial[a] = std::lgamma(static_cast<double>(a) + 1.0);
    auto logProbability = [&] {
        double logP = 0.0;
        for (int i = 0; i < observed.k; ++i)
            for (int j = 0; j <= i; ++j) {
                const long a = counts[GenotypeCountTable::index(i, j)];
                logP -= logFactorial[static_cast<std::size_t>(a)];
                if (i != j) logP += static_cast<double>(a) * log2;
            }
        return logP;
    };
    ChainRandom random(seed);
    double logP = logProbability();
    const double observedLogP = logP;
    auto step = [&] {
        const auto copies = static_cast<std::uint32_t>(genes.size());
        const std::uint32_t a = random.below(copies);
        std::uint32_t b = random.below(copies - 2);
        if (b >= (a & ~1u)) b += 2;
        const int ga = genes[a], gb = genes[b];
        if (ga == gb) return;
        const int oa = genes[a ^ 1u], ob = genes[b ^ 1u];
        std::vector<std::pair<std::size_t, int>> cells;
        std::vector<bool> diagonal;
        for (auto [x, y, by] : {std::tuple{ga, oa, -1}, {gb, ob, -1}, {gb, oa, +1}, {ga, ob, +1}}) {
            const std::size_t at = GenotypeCountTable::index(x, y);
            auto same =
                std::find_if(cells.begin(), cells.end(), [&](const auto& c) { return c.first == at; });
            if (same != cells.end()) {
                same->second += by;
                continue;
            }
            cells.push_back({at, by});
            diagonal.push_back(x == y);
        }
        double logRatio = 0.0;
        for (std::size_t m = 0; m < cells.size(); ++m) {
            long& count = counts[cells[m].first];
            const long after = count + cells[m].second;
            logRatio +=
                logFactorial[static_cast<std::size_t>(count)] - logFactorial[static_cast<std::size_t>(after)];
            if (!diagonal[m]) logRatio += cells[m].second * log2;
            count = after;
        }
        genes[a] = gb;
        genes[b] = ga;
        logP += logRatio;
    };
    for (int s = 0; s < chain.dememorization; ++s) step();
    long long notMoreLikely = 0;
    for (int batch = 0; batch < chain.batches; ++batch) {
        logP = logProbability();
        for (int s = 0; s < chain.batchSteps; ++s) {
            step();
            if (logP <= observedLogP + 1e-7) ++notMoreLikely;
        }
    }
    return static_cast<double>(notMoreLikely) / (static_cast<double>(chain.batches) * chain.batchSteps);
}

TEST(ExactTest, CountsTheStepsOfTheStraightforwardChain) {
    // Tables where a step often meets the merged cells: two equal heterozygotes becoming two homozygotes
    // and back (two alleles), partners that are the same allele (few alleles), and sparse tables.
    GenotypeCountTable sparse;
    sparse.k = 12;
    sparse.counts.assign(12 * 13 / 2, 0);
    for (int m = 0; m < 25; ++m)
        ++sparse.counts[GenotypeCountTable::index(m % 12, (m * 7 + 3 + m / 12) % 12)];
    for (int m = 0; m < 3; ++m) ++sparse.counts[GenotypeCountTable::index(m, m)];
    const std::vector<GenotypeCountTable> tables = {
        table({{3}, {14, 3}}),
        table({{0}, {9, 0}}),
        table({{6}, {2, 7}}),
        table({{4}, {1, 3}, {0, 1, 1}}),
        table({{5}, {3, 2}, {2, 4, 1}, {0, 1, 1, 3}}),
        sparse,
    };
    const ExactTestChain chain{500, 7, 900};
    for (std::size_t t = 0; t < tables.size(); ++t)
        for (std::uint64_t seed : {1, 29}) {
            const double expected = straightforwardPValue(tables[t], seed, chain);
            EXPECT_EQ(exactTestPValue(tables[t], seed, chain), expected) << "table " << t << " seed " << seed;
            EXPECT_GT(expected, 0.0) << "table " << t;
        }
}

TEST(ExactTest, SingleTableGivesOne) {
    EXPECT_DOUBLE_EQ(exactTestPValue(table({{5}}), 1), 1.0);          // one allele
    EXPECT_DOUBLE_EQ(exactTestPValue(table({{0}, {1, 0}}), 1), 1.0);  // one heterozygote
    EXPECT_DOUBLE_EQ(exactTestPValue(GenotypeCountTable{}, 1), 1.0);
}

TEST(ExactTest, SameSeedSameValue) {
    const GenotypeCountTable t = table({{4}, {1, 3}, {0, 1, 1}});
    EXPECT_EQ(exactTestPValue(t, 3), exactTestPValue(t, 3));
    EXPECT_NE(exactTestPValue(t, 3), exactTestPValue(t, 4));
}

TEST(ChiSquare, UpperTail) {
    EXPECT_NEAR(chiSquareUpperTail(3.841458820694124, 1), 0.05, 1e-12);
    EXPECT_NEAR(chiSquareUpperTail(18.307038053275146, 10), 0.05, 1e-12);
    EXPECT_NEAR(chiSquareUpperTail(2.0, 2), std::exp(-1.0), 1e-14);  // df 2: exp(-x/2)
    EXPECT_NEAR(chiSquareUpperTail(40.0, 1), 2.53962858947086e-10, 1e-22);
    EXPECT_DOUBLE_EQ(chiSquareUpperTail(0.0, 3), 1.0);
    EXPECT_NEAR(chiSquareUpperTail(1000.0, 900), 0.0109946089421358, 1e-12);  // large df
}

TEST(ChiSquare, PooledTest) {
    // 300 AA, 400 AB, 300 BB: expected 250, 500, 250, X2 = 10 + 20 + 10 on 3 - 2 = 1 degree of freedom.
    EXPECT_NEAR(*pooledChiSquarePValue(table({{300}, {400, 300}})), std::erfc(std::sqrt(20.0)), 1e-20);
    // C is rarer: CC expects 0.961 and is pooled, still below 5, so the next rarest class, BC (29.388),
    // joins it. Five classes are left for three alleles: 2 degrees of freedom.
    const GenotypeCountTable rare = table({{240}, {480, 220}, {30, 28, 2}});
    const double n = 1000, pa = 990 / 2000.0, pb = 948 / 2000.0, pc = 62 / 2000.0;
    const double eAA = n * pa * pa, eAB = 2 * n * pa * pb, eBB = n * pb * pb, eAC = 2 * n * pa * pc;
    const double ePool = 2 * n * pb * pc + n * pc * pc;
    auto term = [](double o, double e) { return (o - e) * (o - e) / e; };
    const double x2 = term(240, eAA) + term(480, eAB) + term(220, eBB) + term(30, eAC) + term(28 + 2, ePool);
    EXPECT_NEAR(*pooledChiSquarePValue(rare), chiSquareUpperTail(x2, 2), 1e-14);
    EXPECT_NEAR(chiSquareUpperTail(x2, 2), std::exp(-x2 / 2), 1e-14);
}

TEST(ChiSquare, NoDegreeOfFreedomLeft) {
    // Two alleles whose heterozygote and rarer homozygote are pooled: two classes for two alleles.
    EXPECT_FALSE(pooledChiSquarePValue(table({{2990}, {10, 0}})).has_value());
}

TEST(HardyWeinberg, LargeSamplesAreTestedByChiSquare) {
    LocusGenotypes small, large;
    for (LocusGenotypes* g : {&small, &large}) {
        g->sizes = {100, 102};
        g->alleleCounts = {0, 0};
    }
    small.genotypeCounts = {1250, 2500, 1250};  // 5000 typed individuals
    small.typed = 5000;
    large.genotypeCounts = {1250, 2501, 1250};
    large.typed = 5001;
    const ExactTestChain shortChain{100, 10, 100};
    EXPECT_EQ(hardyWeinbergTest(small, 1, shortChain).test, HardyWeinbergTest::Exact);
    const HardyWeinbergResult chi = hardyWeinbergTest(large, 1, shortChain);
    EXPECT_EQ(chi.test, HardyWeinbergTest::ChiSquare);
    EXPECT_GT(*chi.p, 0.9);
    EXPECT_EQ(testName(chi.test), "chi-square");
    EXPECT_EQ(testName(HardyWeinbergTest::Exact), "exact");
    EXPECT_EQ(testName(HardyWeinbergTest::None), "");
}

}  // namespace
}  // namespace kivra
