#pragma once

#include <cstddef>

namespace kivra {

// Likelihoods of one parent with partners [begin, end): row[x] = product over loci k, in locus
// order, of (own1[k] * partner2[k][x] + own2[k] * partner1[k][x]), each product and sum rounded on
// its own. Partner sums are laid out per locus with the given stride.
void pairRowLikelihoods(const double* partner1, const double* partner2, std::size_t stride,
                        const double* own1, const double* own2, int loci, int begin, int end, double* row);

}  // namespace kivra
