/*
 * Tests how allocations of parent pairs are sorted into decision rows, scored, counted by outcome
 * and weighed, and how the results are averaged over iterations. Most cases come from
 * allocation(), where the true parents are fixed, so the chosen male, the chosen female and the
 * two flags determine the result. Decision counts follow one path: score(), sumDecisionTypes(),
 * store() into a series, then finish() before means or deviations are read. Pair outcomes are
 * counted separately and do not depend on the allocated flags.
 */
#include "simulation/sexed/sexed_scoring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "simulation/sexed/sexed_statistics.h"

namespace kivra {
namespace {

// True parents are male 1 and female 11; the pair (male, female) is judged against them.
SexedAllocation allocation(int male, int female, bool mA, bool fA, int candidateCount = 2) {
    // The default of 2 candidates counts as an unambiguous pair; the outcome tests pass 4 or 10
    // for an ambiguous result and 0 for none.
    return {candidateCount, male, female, 1, 11, mA, fA};
}

// One line of the table below: an offspring class, a decision for it and the row it must land in.
struct RowCase {
    SexedClass c;
    SexedAllocation a;
    int row;  // 0-based row of the class table
};

TEST(SexedScoring, EveryAllocationFallsInItsRow) {
    // Within each class the rows go from both parents allocated, through male only and female
    // only, to none. An unallocated parent is not judged: MCxFC row 4 has the wrong female 12 but
    // still counts as a correct male alone. A class with one uncollected parent judges only the
    // collected one, which leaves six rows, and MUxFU depends on the flags alone, which leaves
    // four.
    const std::vector<RowCase> cases = {
        {SexedClass::MCxFC, allocation(1, 11, true, true), 0},
        {SexedClass::MCxFC, allocation(1, 12, true, true), 1},
        {SexedClass::MCxFC, allocation(2, 11, true, true), 2},
        {SexedClass::MCxFC, allocation(2, 12, true, true), 3},
        {SexedClass::MCxFC, allocation(1, 12, true, false), 4},
        {SexedClass::MCxFC, allocation(2, 11, true, false), 5},
        {SexedClass::MCxFC, allocation(2, 11, false, true), 6},
        {SexedClass::MCxFC, allocation(1, 12, false, true), 7},
        {SexedClass::MCxFC, allocation(1, 11, false, false), 8},
        {SexedClass::MCxFU, allocation(1, 12, true, true), 0},
        {SexedClass::MCxFU, allocation(2, 12, true, true), 1},
        {SexedClass::MCxFU, allocation(1, 12, true, false), 2},
        {SexedClass::MCxFU, allocation(2, 12, true, false), 3},
        {SexedClass::MCxFU, allocation(1, 12, false, true), 4},
        {SexedClass::MCxFU, allocation(1, 12, false, false), 5},
        {SexedClass::MUxFC, allocation(2, 11, true, true), 0},
        {SexedClass::MUxFC, allocation(2, 12, true, true), 1},
        {SexedClass::MUxFC, allocation(2, 11, true, false), 2},
        {SexedClass::MUxFC, allocation(2, 11, false, true), 3},
        {SexedClass::MUxFC, allocation(2, 12, false, true), 4},
        {SexedClass::MUxFC, allocation(2, 11, false, false), 5},
        {SexedClass::MUxFU, allocation(2, 12, true, true), 0},
        {SexedClass::MUxFU, allocation(2, 12, true, false), 1},
        {SexedClass::MUxFU, allocation(2, 12, false, true), 2},
        {SexedClass::MUxFU, allocation(2, 12, false, false), 3},
    };
    // EXPECT lets the loop go on after a mismatch, and the message names the class and row, since
    // all cases share one source line.
    for (const RowCase& rc : cases)
        EXPECT_EQ(sexedDecisionRow(rc.c, rc.a), rc.row)
            << "class " << static_cast<int>(rc.c) << " row " << rc.row;
}

// Each decision adds half its row weight to its class score, so weights 2, 1, 2, 2 and 0 give 1,
// 0.5, 1 and 1 + 0 for the four classes, and 3.5 in total.
TEST(SexedScoring, ScoresCountCorrectDecisionsOverTwoAndSumIntoGlobalRows) {
    SexedDecisionCounts counts;
    counts.score(SexedClass::MCxFC, allocation(1, 11, true, true));    // a1: 2 correct
    counts.score(SexedClass::MCxFU, allocation(1, 12, false, true));   // b5: weight 1
    counts.score(SexedClass::MUxFC, allocation(2, 11, false, true));   // c4: 2 correct
    counts.score(SexedClass::MUxFU, allocation(2, 12, false, false));  // d4: 2 correct non-allocations
    counts.score(SexedClass::MUxFU, allocation(2, 12, true, true));    // d1: 0
    // The global rows and the global score are read only after this call, which merges the class
    // rows into the nine global ones.
    counts.sumDecisionTypes();
    EXPECT_EQ(counts.scores[0], 1.0);
    EXPECT_EQ(counts.scores[1], 0.5);
    EXPECT_EQ(counts.scores[2], 1.0);
    EXPECT_EQ(counts.scores[3], 1.0);
    EXPECT_EQ(counts.global[0], 1.0);  // g1 = a1
    EXPECT_EQ(counts.global[3], 1.0);  // g4 holds d1
    EXPECT_EQ(counts.global[6], 1.0);  // g7 = a7 + c4
    EXPECT_EQ(counts.global[7], 1.0);  // g8 holds b5
    EXPECT_EQ(counts.global[8], 1.0);  // g9 holds d4
    EXPECT_EQ(counts.globalScore, 3.5);

    SexedDecisionSeries series;
    // The counts passed here are the divisors: the last class has score 1 over 2 offspring, giving
    // 0.5, and the global score is 3.5 over 5, giving 0.7.
    series.store(counts, {1, 1, 1, 2});
    series.finish();
    EXPECT_DOUBLE_EQ(series.score(3).mean, 0.5);
    // The slot after the last global row holds the global score.
    EXPECT_DOUBLE_EQ(series.global[GlobalDecisionRows].mean, 0.7);
    EXPECT_EQ(series.global[0].sd, 0.0);  // one iteration
}

TEST(SexedScoring, PairOutcomeColumnsOfTenBothCollectedOffspring) {
    PairOutcomeCounter counter(SexedClass::MCxFC);
    // The flags are false, yet these seven count as correct pairs: the counter compares only the
    // parents. The next two have the right parents but too many candidates, so they are ambiguous
    // and not correct.
    for (int k = 0; k < 7; ++k) counter.add(allocation(1, 11, false, false));
    counter.add(allocation(1, 11, true, true, 4));
    counter.add(allocation(1, 11, true, true, 10));
    counter.add(allocation(0, 0, false, false, 0));
    // Columns are shares of the number passed in: 7/10 correct, 2/10 ambiguous and 1/10 null.
    const PairColumns col = counter.columns(10);
    EXPECT_DOUBLE_EQ(col[CorrPair], 0.7);
    EXPECT_EQ(col[IncorrPair], 0.0);
    EXPECT_DOUBLE_EQ(col[CorrMale], 0.7);
    EXPECT_DOUBLE_EQ(col[Ambiguous], 0.2);
    EXPECT_DOUBLE_EQ(col[Nulls], 0.1);
    // Zero offspring give all-zero columns instead of a division by zero.
    EXPECT_EQ(PairOutcomeCounter(SexedClass::MUxFC).columns(0), PairColumns{});
}

TEST(SexedScoring, PairOutcomeColumnsOfClassesWithUncollectedParents) {
    PairOutcomeCounter cu(SexedClass::MCxFU);
    cu.add(allocation(1, 12, false, false));
    cu.add(allocation(2, 12, false, false));
    // An uncollected female can never be named correctly, so the pair and female columns are fully
    // incorrect while the male is right in one of two. The brackets around the expected value keep
    // the macro from splitting it at its commas.
    EXPECT_EQ(cu.columns(2), (PairColumns{0, 1, 0.5, 0.5, 0, 1, 0, 0}));
    PairOutcomeCounter uc(SexedClass::MUxFC);
    uc.add(allocation(2, 11, false, false));
    uc.add(allocation(2, 12, false, false));
    EXPECT_EQ(uc.columns(2), (PairColumns{0, 1, 0, 1, 0.5, 0.5, 0, 0}));
    PairOutcomeCounter uu(SexedClass::MUxFU);
    uu.add(allocation(2, 12, false, false));
    // With both parents uncollected, any pair that is named counts as incorrect in all three
    // respects.
    EXPECT_EQ(uu.columns(1), (PairColumns{0, 1, 0, 1, 0, 1, 0, 0}));
}

TEST(SexedScoring, WeighingWithOnlyCollectedParentsGivesTheCollectedColumns) {
    const PairColumns fc{0.5, 0.25, 0.6, 0.15, 0.55, 0.2, 0.15, 0.1};
    // Mostly ones, so any weight leaking from the other three classes would visibly shift the
    // results.
    const PairColumns other{0, 1, 1, 1, 1, 1, 1, 1};
    // With both proportions at 1 the first class has weight 1 and the others 0. The ratios then
    // divide by the assigned pairs only: 0.5/(0.5 + 0.25) and 0.25/(0.5 + 0.25).
    const WeightedValues v = weighPartialResults({fc, other, other, other}, 1.0, 1.0);
    for (int j = 0; j < 8; ++j) EXPECT_EQ(v[j], fc[j]) << j;
    EXPECT_DOUBLE_EQ(v[8], 0.5 / 0.75);
    EXPECT_DOUBLE_EQ(v[9], 0.25 / 0.75);

    const WeightedValues none =
        weighPartialResults({PairColumns{}, PairColumns{}, PairColumns{}, PairColumns{}}, 0.5, 0.5);
    // When no pair was assigned the denominators are zero, and the ratios must be 0, not NaN.
    for (int j = 8; j < WeightedValueCount; ++j) EXPECT_EQ(none[j], 0.0) << "nothing assigned";
}

TEST(SexedScoring, ClassCountsAreTruncated) {
    // Each class is cut down on its own: 10 x 0.25 = 2.5 becomes 2, so the four add up to 8 and
    // not 10. In the last case 4.2 and 2.8 become 4 and 2.
    EXPECT_EQ(sexedClassCounts(10, 0.5, 0.5), (std::array<int, 4>{2, 2, 2, 2}));
    EXPECT_EQ(sexedClassCounts(10, 1.0, 1.0), (std::array<int, 4>{10, 0, 0, 0}));
    EXPECT_EQ(sexedClassCounts(7, 1.0, 0.6), (std::array<int, 4>{4, 2, 0, 0}));
}

// The two deviations differ on purpose: for 0.25 and 0.75 the series divides by n and gives 0.25,
// while the accumulator divides by n - 1 and gives sqrt(0.125).
TEST(SexedStatistics, SeriesUsePopulationAndSummariesSampleDeviation) {
    SexedDecisionSeries series;
    for (int rows : {1, 3}) {
        // Fresh counts for each iteration, so the second stores 3 of 4 and not a running total of
        // 4.
        SexedDecisionCounts counts;
        for (int k = 0; k < rows; ++k) counts.score(SexedClass::MCxFC, allocation(1, 11, true, true));
        counts.sumDecisionTypes();
        series.store(counts, {4, 0, 0, 0});
    }
    series.finish();
    EXPECT_DOUBLE_EQ(series.row(0, 0).mean, 0.5);  // 0.25 and 0.75
    EXPECT_DOUBLE_EQ(series.row(0, 0).sd, 0.25);
    EXPECT_EQ(series.row(1, 0).mean, 0.0);  // empty class

    SampleAccumulator<1> acc;
    acc.add({0.25});
    EXPECT_EQ(acc.sd(0), 0.0);
    acc.add({0.75});
    EXPECT_DOUBLE_EQ(acc.mean(0), 0.5);
    EXPECT_DOUBLE_EQ(acc.sd(0), std::sqrt(0.125));
    SampleAccumulator<1> equal;
    // 0.1 has no exact binary form, so the squares may cancel to slightly below zero, and a plain
    // square root would then give NaN.
    for (int k = 0; k < 3; ++k) equal.add({0.1});
    EXPECT_EQ(equal.sd(0), 0.0) << "rounding never gives a negative radicand";
}

TEST(SexedStatistics, EstimatesAreZeroWithoutDenominator) {
    SexedDecisionSeries series;
    SexedDecisionCounts counts;
    // The only offspring gets no parents, so there are no male or female allocations to divide by,
    // while the one non-allocation is correct.
    counts.score(SexedClass::MUxFU, allocation(2, 12, false, false));
    counts.sumDecisionTypes();
    series.store(counts, {0, 0, 0, 1});
    series.finish();
    const SexedCorrectnessEstimates e = estimateCorrectness(series, {0, 0, 0, 1});
    EXPECT_EQ(e.maleProbability(), 0.0);
    EXPECT_EQ(e.femaleProbability(), 0.0);
    EXPECT_EQ(e.nonAllocationProbability(), 1.0);
    const SequenceRow row = sequenceRow(series, e);
    EXPECT_EQ(row[3], 1.0);  // M.UC + F.UC
    EXPECT_EQ(row[6], 1.0);  // any allocation correct
}

}  // namespace
}  // namespace kivra
