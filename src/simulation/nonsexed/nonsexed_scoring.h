#pragma once

#include <array>

namespace kivra {

// Parental-origin classes of the non-sexed simulation, in production order.
enum class OriginClass { CxC = 0, CxU = 1, UxU = 2 };
inline constexpr int OriginClassCount = 3;

// What the allocation of one pseudo-offspring gave, as its scoring needs it.
struct ScoredAllocation {
    int candidateCount = 0;  // used entries of the candidate pairs: 0, 2, 4, ...
    int allocated1 = 0;      // first candidate pair, allocated1 < allocated2 (slots)
    int allocated2 = 0;
    int true1 = 0;  // true parents (slots); in C x U the first is the collected one
    int true2 = 0;
    int exceeded1 = 0;  // 1: that parent of the pair is rejected by the offset evaluation
    int exceeded2 = 0;
};

// Decision counters of one iteration: c0..c6 (C x C), d0..d5 (C x U), e0..e3 (U x U), one array in
// that order. c6, d5 and e3 are the halved counts of correct decisions of their class.
namespace decision {
inline constexpr int C0 = 0, C6 = 6;
inline constexpr int D0 = 7, D5 = 12;
inline constexpr int E0 = 13, E3 = 16;
inline constexpr int Count = 17;
}  // namespace decision
using DecisionCounters = std::array<double, decision::Count>;

// Adds one pseudo-offspring of the class to the decision counters. A pseudo-offspring without a
// candidate pair counts as both parents rejected.
void scoreDecision(DecisionCounters& counters, OriginClass originClass, const ScoredAllocation& allocation);

// Pair outcomes of the candidate pairs alone: counts during an iteration, frequencies after it.
struct PairOutcomes {
    double corr2 = 0, corr1 = 0, corr0 = 0, ambiguous = 0, nulls = 0;
};

void countPairOutcome(PairOutcomes& counts, OriginClass originClass, const ScoredAllocation& allocation);

// Counts divided by the class size; all zero for an empty class.
PairOutcomes pairOutcomeFrequencies(const PairOutcomes& counts, int classSize);

// The three classes weighted by p x p, 2 x p x q and q x q (q = 1 - p), with the ratios of the
// three correct outcomes to all assigned ones (0 when nothing was assigned).
struct GlobalPairOutcomes {
    double corr2 = 0, corr1 = 0, corr0 = 0, ambiguous = 0, nulls = 0;
    double corr2Ratio = 0, corr1Ratio = 0, corr0Ratio = 0;
};

GlobalPairOutcomes globalPairOutcomes(const std::array<PairOutcomes, OriginClassCount>& frequencies,
                                      double p);

}  // namespace kivra
