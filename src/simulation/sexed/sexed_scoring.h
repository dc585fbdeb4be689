#pragma once

#include <array>

#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// Rows of the decision table of each class (a1..a9, b1..b6, c1..c6, d1..d4).
inline constexpr std::array<int, SexedClassCount> SexedDecisionRows{9, 6, 6, 4};
inline constexpr int MaxDecisionRows = 9;
inline constexpr int GlobalDecisionRows = 9;  // g1..g9; g10 is the frequency of correct decisions

// Correct parent decisions of each row, in row order.
extern const std::array<std::array<int, MaxDecisionRows>, SexedClassCount> SexedDecisionWeights;

// What the allocation of one pseudo-offspring gave: its first candidate pair, its true parents and
// which parents of the pair were allocated within the tolerance. No pair: neither allocated.
struct SexedAllocation {
    int candidateCount = 0;
    int male = 0;
    int female = 0;
    int trueMale = 0;
    int trueFemale = 0;
    bool maleAllocated = false;
    bool femaleAllocated = false;
};

// Row (0-based) of the class's decision table that an allocation falls in.
int sexedDecisionRow(SexedClass c, const SexedAllocation& a);

// Decision counts of one iteration, per class and row, with the class scores.
struct SexedDecisionCounts {
    std::array<std::array<double, MaxDecisionRows>, SexedClassCount> rows{};
    std::array<double, SexedClassCount> scores{};  // correct decisions / 2
    std::array<double, GlobalDecisionRows> global{};
    double globalScore = 0;  // g10: the sum of the class scores

    void score(SexedClass c, const SexedAllocation& a);
    // g1..g10 from the class rows, once every pseudo-offspring is scored.
    void sumDecisionTypes();
};

// The pair outcome columns of one class in one iteration, as proportions of the class count.
enum PairColumn { CorrPair, IncorrPair, CorrMale, IncorrMale, CorrFemale, IncorrFemale, Ambiguous, Nulls };
inline constexpr int PairColumnCount = 8;
using PairColumns = std::array<double, PairColumnCount>;

// Counts what the pair search gave the class's pseudo-offspring (a single best pair, several, none)
// and whether a single pair's parents are the true ones; allocations in class order.
class PairOutcomeCounter {
  public:
    explicit PairOutcomeCounter(SexedClass c) : class_(c) {}
    void add(const SexedAllocation& a);
    // The eight columns as proportions of count; all 0 for an empty class.
    PairColumns columns(int count) const;

  private:
    SexedClass class_;
    // MCxFC: pair correct, male only, female only, both wrong; MCxFU: male correct, male wrong;
    // MUxFC: female correct, female wrong; MUxFU: single pair.
    std::array<double, 4> single_{};
    double ambiguous_ = 0;
    double nulls_ = 0;
};

// The 14 values of the global results line.
enum WeightedValue { WCorrPair, WIncPair, WCorrMale, WIncMale, WCorrFemale, WIncFemale, WAmbiguous, WNulls };
inline constexpr int WeightedValueCount = 14;  // the first eight, then six ratios over all assigned
using WeightedValues = std::array<double, WeightedValueCount>;

// Weighs the four classes' columns with pm x pf, pm x (1 - pf), (1 - pm) x pf, (1 - pm) x (1 - pf).
WeightedValues weighPartialResults(const std::array<PairColumns, SexedClassCount>& columns, double pm,
                                   double pf);

// Class counts of an iteration from N and the proportions, truncated towards zero.
std::array<int, SexedClassCount> sexedClassCounts(int pseudoOffspringCount, double pm, double pf);

}  // namespace kivra
