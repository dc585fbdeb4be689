#pragma once

#include <cstddef>
#include <vector>

#include "allocation/pair_search.h"

// The steps of one offspring's pair search, shared by the translation units of the search.
namespace kivra::pairsearch {

// Parents in each side of the first scan's pairs.
constexpr int PrescanSize = 8;
// Relative margin of a bound formed in another order than the likelihood: far above the rounding of a
// few hundred operations, far below any gap that matters to the search.
constexpr double BoundMargin = 1e-9;

inline bool isDefined(const GenotypeCell& c) {
    return !(c.allele1 == 0 && c.allele2 == 0);
}

// Upper bounds of every pair of each member with any partner whose sums are at most max1/max2,
// computed with the operations of the likelihood in the same order (rounding is monotone).
void memberBounds(const TransmissionSums& s, const std::vector<int>& members, bool run, const double* max1,
                  const double* max2, double* bound);

// The largest value of row over the members (a maximum is exact in any order).
double largestOf(const double* row, const std::vector<int>& members, bool run);

// The members whose bound is above 0 and reaches firstBest, in order, into alive.
void aliveMembers(const std::vector<int>& members, bool run, const double* bound, double firstBest,
                  std::vector<int>& alive);

// The members with the highest bounds, at most PrescanSize, into top; their number.
int topByBound(const std::vector<int>& members, bool run, const double* bound, int* top);

// The stride of the packed rows of n members: a multiple of 4 with room for a block of 32 partners from the
// last one.
inline std::size_t packedStride(std::size_t n) {
    return (n + 31 + 3) / 4 * 4;
}

// The members' sums per kept locus, one row of `stride` values per locus (a multiple of 4 with room for a
// block of 32 partners from the last one, the rest 0), and the largest of each row into max1/max2; returns
// the stride.
std::size_t pack(const TransmissionSums& s, const std::vector<int>& members, std::vector<double>& packed1,
                 std::vector<double>& packed2, double* max1, double* max2);

// Per packed parent x, the bound of its pairs with the packed partners (whose largest sums are max1/max2)
// into after[x], and per kept locus k the bound of the factors of the loci after k into
// rest[k * stride + x], formed as the likelihood is (from the last locus, with a margin for the
// rounding).
void rowBounds(const double* packed1, const double* packed2, std::size_t stride, std::size_t loci,
               const double* max1, const double* max2, double* rest, double* after);

}  // namespace kivra::pairsearch
