#pragma once

#include <optional>
#include <vector>

#include "locus_statistics/genotype_table.h"

namespace kivra {

// Sum over the alleles of p^power.
double powerSum(const std::vector<double>& p, int power);

// Observed heterozygosity: the share of typed individuals that are heterozygous. None without a typed
// individual.
std::optional<double> observedHeterozygosity(const LocusGenotypes& locus);

// Expected heterozygosity, unbiased for the sample size (Nei 1978): 2n / (2n - 1) x (1 - sum p^2),
// with n the typed individuals and p their allele frequencies. None without a typed individual.
std::optional<double> expectedHeterozygosity(const LocusGenotypes& locus);

// Polymorphic information content (Botstein et al. 1980):
// 1 - sum p_i^2 - sum_{i<j} 2 p_i^2 p_j^2, that is 1 - a2 - a2^2 + a4 with a_n = sum p^n.
double polymorphicInformationContent(const std::vector<double>& p);

// Null-allele frequency estimated from the observed and expected heterozygosity (Summers & Amos 1997):
// (He - Ho) / (He + Ho). Negative when heterozygotes are in excess; none when both are 0.
std::optional<double> nullAlleleFrequency(double observed, double expected);

}  // namespace kivra
