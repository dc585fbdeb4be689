#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "locus_statistics/exact_test.h"
#include "locus_statistics/genotype_table.h"

namespace kivra {

enum class HardyWeinbergTest { None, Exact, ChiSquare };

// How a test is named in the tables: "exact", "chi-square", or empty when no test could be made.
std::string testName(HardyWeinbergTest test);

struct HardyWeinbergResult {
    HardyWeinbergTest test = HardyWeinbergTest::None;
    std::optional<double> p;
};

// Above this many typed individuals a locus is tested with the chi-square of pooled classes. A step of
// the chain moves two genotypes, so the steps it needs to wander over the tables grow with the sample:
// at the chain's fixed length the p-value of a locus of 5000 individuals varies by about 0.01 to 0.03
// from seed to seed, and by up to 0.07 at 20000, while the chi-square approximation only gets better.
inline constexpr int ExactTestMaxIndividuals = 5000;

// The seed of the chains when none is given.
inline constexpr std::uint32_t DefaultChainSeed = 1;

// Minimal expected count of a genotype class of the chi-square test; rarer classes are pooled.
inline constexpr double MinimalExpectedCount = 5.0;

// The genotype table of the alleles that the typed individuals carry.
GenotypeCountTable typedGenotypeTable(const LocusGenotypes& locus);

// Chi-square goodness of fit to Hardy-Weinberg proportions, expected counts n p_i^2 and 2n p_i p_j from
// the typed individuals' allele frequencies. The classes whose expected count is below 5 are pooled into
// one class (joined with the next rarest class while it is still below 5); the degrees of freedom are
// the classes left minus the number of alleles. None when no degree of freedom is left.
std::optional<double> pooledChiSquarePValue(const GenotypeCountTable& table);

// The test of one locus: none without a typed individual; the exact test up to ExactTestMaxIndividuals
// typed individuals (and for a locus with fewer than two alleles, where it gives 1), else the chi-square.
HardyWeinbergResult hardyWeinbergTest(const LocusGenotypes& locus, std::uint64_t seed,
                                      const ExactTestChain& chain = {});

}  // namespace kivra
