#pragma once

#include <array>
#include <vector>

#include "simulation/nonsexed/nonsexed_scoring.h"
#include "simulation/series_statistics.h"

namespace kivra {

// Pseudo-offspring of each parental-origin class per iteration.
struct ClassCounts {
    int cc = 0, cu = 0, uu = 0;
    int total() const { return cc + cu + uu; }
    int of(OriginClass c) const { return c == OriginClass::CxC ? cc : c == OriginClass::CxU ? cu : uu; }
};

// nCC = floor(N a a), nCU = floor(a (nU / T) N 2), nUU = floor(N (nU / T)^2) with a = nC / T; their sum
// can fall short of N.
ClassCounts pseudoOffspringClassCounts(int offspringCount, double collected, double uncollected,
                                       double total);

// The shortfall N - (nCC + nCU + nUU) added to the largest class (ties: C x C, C x U, U x U). These
// counts only decide which summary blocks show values.
ClassCounts adjustedClassCounts(const ClassCounts& counts, int offspringCount);

// Decision table entries over all pseudo-offspring of an iteration, by allocated parents (2, 1, 0)
// and correct decisions (2, 1, 0), then the global correctness (e3 + d5 + c6) / n.
namespace table {
inline constexpr int A2C2 = 0, A2C1 = 1, A2C0 = 2, A1C2 = 3, A1C1 = 4, A1C0 = 5, A0C2 = 6, A0C1 = 7, A0C0 = 8;
inline constexpr int Global = 9;
inline constexpr int Count = 10;
}  // namespace table

// Everything one iteration contributes to the statistics.
struct IterationValues {
    DecisionCounters counters{};                         // as they stand after the iteration
    std::array<double, OriginClassCount> correctness{};  // corrCC, corrCU, corrUU
    std::array<double, table::Count> table{};            // frequencies over all pseudo-offspring
    double recomputedGlobal = 0;                         // (nCC corrCC + nUU corrUU + nCU corrCU) / n
    std::array<PairOutcomes, OriginClassCount> pairs{};  // per-class frequencies
    GlobalPairOutcomes globalPairs;
};

IterationValues iterationValues(const DecisionCounters& counters,
                                const std::array<PairOutcomes, OriginClassCount>& pairCounts,
                                const ClassCounts& counts, double p);

// Decision-outcome figures over all iterations of a loci set.
struct DecisionSummary {
    // The 17 counters divided by their class size: means and population deviations (two-pass).
    std::array<double, decision::Count> counterMean{}, counterSd{};
    // Table entries: means and population deviations (one-pass).
    std::array<double, table::Count> tableMean{}, tableSd{};
    // corrCC, corrCU, corrUU and the recomputed global correctness (one-pass deviations).
    std::array<double, 4> correctnessMean{}, correctnessSd{};
    double anyCorrect = 0;  // mean of the recomputed global correctness
    double collectedCorrect = 0;
    double uncollectedCorrect = 0;
    double pairAllocations = 0, oneCollected = 0, noneCollected = 0, collectedProportion = 0;
};

DecisionSummary summarizeDecisions(const std::vector<IterationValues>& iterations, const ClassCounts& counts);

// Pair-outcome figures over all iterations: means and sample deviations (0 for one iteration).
struct PairSummary {
    std::array<PairOutcomes, OriginClassCount> classMean{}, classSd{};
    GlobalPairOutcomes globalMean, globalSd;
};

PairSummary summarizePairOutcomes(const std::vector<IterationValues>& iterations);

}  // namespace kivra
