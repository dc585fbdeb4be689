#pragma once

#include <cstddef>

namespace kivra {

// Likelihoods of one parent with partners [begin, end): row[x] = product over loci k, in locus
// order, of (own1[k] * partner2[k][x] + own2[k] * partner1[k][x]), each product and sum rounded on
// its own. Partner sums are laid out per locus with the given stride.
void pairRowLikelihoods(const double* partner1, const double* partner2, std::size_t stride,
                        const double* own1, const double* own2, int loci, int begin, int end, double* row);

// The same likelihoods, kept only where they reach `least`: the partners x in ascending order into
// hits and their likelihoods into values; returns their number. The row's own sums at locus k are
// own1[k * ownStride] and own2[k * ownStride]. enough[k] is the product of the
// factors of the loci up to k below which no pair can reach least (least over a bound of the factors
// of the loci after k, with a margin for its rounding): a block of partners whose products are all
// below it is left at that locus. Partners are read in blocks of 32 from begin: the partner sums are
// readable (their values unused) up to end + 31, within the stride of a locus.
int pairRowAbove(const double* partner1, const double* partner2, std::size_t stride, const double* own1,
                 const double* own2, std::size_t ownStride, const double* enough, int loci, int begin,
                 int end, double least, int* hits, double* values);

// pairRowAbove in the form built for this machine, for callers that screen many rows.
using PairRowAbove = int (*)(const double*, const double*, std::size_t, const double*, const double*,
                             std::size_t, const double*, int, int, int, double, int*, double*);
PairRowAbove pairRowAboveForThisMachine();

}  // namespace kivra
