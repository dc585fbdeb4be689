#include "locus_statistics/exclusion.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "locus_statistics/diversity.h"

namespace kivra {
namespace {

// The probabilities by their definitions, over every genotype of parents, candidates and offspring at
// Hardy-Weinberg proportions: what the closed forms must give.
using Genotype = std::pair<int, int>;

struct ByDefinition {
    std::vector<double> p;
    std::vector<Genotype> genotypes;

    explicit ByDefinition(std::vector<double> frequencies) : p(std::move(frequencies)) {
        for (int i = 0; i < static_cast<int>(p.size()); ++i)
            for (int j = i; j < static_cast<int>(p.size()); ++j) genotypes.push_back({i, j});
    }
    double probability(const Genotype& g) const {
        return p[g.first] * p[g.second] * (g.first == g.second ? 1 : 2);
    }
    // Offspring genotypes of a mating with their probabilities.
    std::map<Genotype, double> offspring(const Genotype& a, const Genotype& b) const {
        std::map<Genotype, double> o;
        for (int x : {a.first, a.second})
            for (int y : {b.first, b.second}) o[{std::min(x, y), std::max(x, y)}] += 0.25;
        return o;
    }
    bool canProduce(const Genotype& a, const Genotype& b, const Genotype& child) const {
        return offspring(a, b).count(child) > 0;
    }
    bool sharesAllele(const Genotype& a, const Genotype& b) const {
        return a.first == b.first || a.first == b.second || a.second == b.first || a.second == b.second;
    }

    NonExclusion compute() const {
        NonExclusion ne{0, 0, 0, 0, 0};
        std::map<Genotype, double> child;  // offspring of random mating
        for (const Genotype& m : genotypes)
            for (const Genotype& f : genotypes)
                for (const auto& [o, q] : offspring(m, f)) {
                    const double w = probability(m) * probability(f) * q;
                    child[o] += w;
                    // Second parent: m known, the candidate must be able to give o with m.
                    for (const Genotype& c : genotypes)
                        if (canProduce(m, c, o)) ne.secondParent += w * probability(c);
                }
        for (const auto& [o, q] : child)
            for (const Genotype& c : genotypes) {
                if (sharesAllele(c, o)) ne.firstParent += q * probability(c);
                for (const Genotype& d : genotypes)
                    if (canProduce(c, d, o)) ne.parentPair += q * probability(c) * probability(d);
            }
        for (const Genotype& g : genotypes) ne.identity += probability(g) * probability(g);
        for (const Genotype& m : genotypes)
            for (const Genotype& f : genotypes)
                for (const auto& [o, q] : offspring(m, f))
                    ne.sibIdentity += probability(m) * probability(f) * q * q;
        return ne;
    }
};

TEST(NonExclusion, ClosedFormsMatchTheDefinitions) {
    const std::vector<std::vector<double>> frequencies = {
        {0.5, 0.5}, {0.9, 0.1}, {0.2, 0.3, 0.5}, {0.05, 0.15, 0.3, 0.5}, {0.1, 0.2, 0.2, 0.25, 0.25}};
    for (const auto& p : frequencies) {
        const NonExclusion expected = ByDefinition(p).compute();
        const NonExclusion ne = nonExclusion(p);
        EXPECT_NEAR(ne.firstParent, expected.firstParent, 1e-12) << p.size();
        EXPECT_NEAR(ne.secondParent, expected.secondParent, 1e-12) << p.size();
        EXPECT_NEAR(ne.parentPair, expected.parentPair, 1e-12) << p.size();
        EXPECT_NEAR(ne.identity, expected.identity, 1e-12) << p.size();
        EXPECT_NEAR(ne.sibIdentity, expected.sibIdentity, 1e-12) << p.size();
    }
}

// With k equally frequent alleles a_n = k^(1 - n), and the published forms reduce to polynomials in 1/k.
TEST(NonExclusion, EqualFrequencies) {
    for (int k = 1; k <= 30; ++k) {
        const std::vector<double> p(k, 1.0 / k);
        const double x = 1.0 / k;
        const NonExclusion ne = nonExclusion(p);
        EXPECT_NEAR(ne.firstParent, 4 * x - 6 * x * x + 3 * x * x * x, 1e-12) << k;
        EXPECT_NEAR(ne.secondParent, 2 * x + x * x - 5 * x * x * x + 3 * x * x * x * x, 1e-12) << k;
        EXPECT_NEAR(ne.parentPair, 8 * x * x - 12 * x * x * x + 2 * x * x * x * x + 3 * x * x * x * x * x,
                    1e-12)
            << k;
        EXPECT_NEAR(ne.identity, 2 * x * x - x * x * x, 1e-12) << k;
        EXPECT_NEAR(ne.sibIdentity, 0.25 + 0.5 * x + 0.5 * x * x - 0.25 * x * x * x, 1e-12) << k;
        EXPECT_NEAR(polymorphicInformationContent(p), 1 - x - (k - 1) * x * x * x, 1e-12) << k;
    }
}

TEST(NonExclusion, TwoEqualAllelesByHand) {
    // Offspring AA (1/4), AB (1/2), BB (1/4): a random candidate is excluded as first parent only when it
    // is the opposite homozygote (1/4) of a homozygous offspring, so NE_1P = 1 - 2 x 1/4 x 1/4 = 7/8.
    const NonExclusion ne = nonExclusion({0.5, 0.5});
    EXPECT_DOUBLE_EQ(ne.firstParent, 7.0 / 8);
    EXPECT_DOUBLE_EQ(ne.secondParent, 13.0 / 16);
    EXPECT_DOUBLE_EQ(ne.parentPair, 23.0 / 32);
    EXPECT_DOUBLE_EQ(ne.identity, 3.0 / 8);  // (1/4)^2 + (1/2)^2 + (1/4)^2
}

TEST(NonExclusion, ManyRareAllelesStayWithinProbabilities) {
    // Small frequencies: the forms are sums with cancelling terms; they must not leave [0, 1].
    const std::vector<double> p(100, 0.01);
    const NonExclusion ne = nonExclusion(p);
    for (double v : {ne.firstParent, ne.secondParent, ne.parentPair, ne.identity, ne.sibIdentity}) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
    EXPECT_NEAR(ne.parentPair, 8e-4 - 12e-6 + 2e-8 + 3e-10, 1e-15);
}

}  // namespace
}  // namespace kivra
