#pragma once

#include <array>
#include <cstdint>

#include "model/capacities.h"
#include "model/status.h"

namespace kivra {

// A subset of the loci: entry l is 1 when locus l is selected, 0 when not, and -1 for the slots at
// and beyond the number of loci (never touched by the enumeration).
using LocusMask = std::array<int, MaxLoci>;

// The binomial coefficient C(n, k), exact in 64 bits for every n up to MaxLoci (C(50, 25) =
// 126410606437752); 0 when k < 0 or k > n.
std::uint64_t subsetCount(int n, int k);

// Every entry -1, then entries 0 ... k - 1 set to 1 and k ... n - 1 to 0.
void firstSubset(LocusMask& mask, int k, int n);

// The next subset of the same size in lexicographic order of the selected positions: the rightmost
// 0 whose left neighbour is 1 takes that 1, and every 1 to its right is gathered right after it.
// Returns false, leaving the mask as it was, when it holds the last subset. From firstSubset,
// C(n, k) - 1 calls visit every k-subset once: n = 4, k = 2 gives {0,1} {0,2} {0,3} {1,2} {1,3} {2,3}.
bool nextSubset(LocusMask& mask);

// The minimal-subsets success test: the mean over the subset's iterations of the global correctness
// is at least the criterion.
inline bool criterionReached(double meanGlobalCorrectness, double criterion) {
    return meanGlobalCorrectness >= criterion;
}

inline constexpr const char* NoProcedureMessage = "Please, choose a procedure to run with !";
inline constexpr const char* CriterionRangeMessage = "Enter number between 0 and 1";
inline constexpr const char* StartSizeMessage = "The minimum number of loci to start with is 1";

// The checks of the "Simulations run with :" form on OK, in order, whatever the strategy chosen
// (hidden fields included): a strategy chosen; the criterion within [0, 1] (not a number is refused);
// the start size at least 1.
Status checkStrategyForm(bool strategyChosen, double criterion, int startSize);

}  // namespace kivra
