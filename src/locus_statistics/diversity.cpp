#include "locus_statistics/diversity.h"

#include <cmath>

namespace kivra {

double powerSum(const std::vector<double>& p, int power) {
    double sum = 0.0;
    for (double x : p) sum += std::pow(x, power);
    return sum;
}

std::optional<double> observedHeterozygosity(const LocusGenotypes& locus) {
    if (locus.typed == 0) return std::nullopt;
    return static_cast<double>(locus.heterozygotes) / locus.typed;
}

std::optional<double> expectedHeterozygosity(const LocusGenotypes& locus) {
    if (locus.typed == 0) return std::nullopt;
    // The frequencies of the typed individuals' alleles (which are all the defined alleles once the
    // files passed their checks: a genotype is either whole or missing).
    std::vector<double> p(locus.sizes.size(), 0.0);
    const double copies = 2.0 * locus.typed;
    for (int i = 0; i < locus.alleleCount(); ++i) {
        long count = 0;
        for (int j = 0; j < locus.alleleCount(); ++j) count += locus.genotypeCount(i, j) * (i == j ? 2 : 1);
        p[i] = static_cast<double>(count) / copies;
    }
    return copies / (copies - 1.0) * (1.0 - powerSum(p, 2));
}

double polymorphicInformationContent(const std::vector<double>& p) {
    const double a2 = powerSum(p, 2);
    return 1.0 - a2 - a2 * a2 + powerSum(p, 4);
}

std::optional<double> nullAlleleFrequency(double observed, double expected) {
    if (observed + expected <= 0.0) return std::nullopt;
    return (expected - observed) / (expected + observed);
}

}  // namespace kivra
