#include "simulation/nonsexed/nonsexed_statistics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "simulation/series_statistics.h"

namespace kivra {
namespace {

TEST(ClassCounts, TruncateEachClassAndGiveTheShortfallToTheLargest) {
    struct Case {
        int n;
        double collected, uncollected;
        ClassCounts real, adjusted;
    };
    const Case cases[] = {
        {10, 50, 50, {2, 5, 2}, {2, 6, 2}},   // p = 0.5: nine pseudo-offspring
        {10, 10, 0, {10, 0, 0}, {10, 0, 0}},  // no uncollected parents
        {7, 20, 10, {3, 3, 0}, {4, 3, 0}},    // a tie goes to C x C
        {1, 50, 50, {0, 0, 0}, {1, 0, 0}},    // nothing produced; the summary still shows C x C
        {10, 1, 99, {0, 0, 9}, {0, 0, 10}},
    };
    for (const Case& c : cases) {
        const ClassCounts real =
            pseudoOffspringClassCounts(c.n, c.collected, c.uncollected, c.collected + c.uncollected);
        EXPECT_EQ(real.cc, c.real.cc) << c.n << " " << c.collected;
        EXPECT_EQ(real.cu, c.real.cu) << c.n << " " << c.collected;
        EXPECT_EQ(real.uu, c.real.uu) << c.n << " " << c.collected;
        const ClassCounts adjusted = adjustedClassCounts(real, c.n);
        EXPECT_EQ(adjusted.cc, c.adjusted.cc) << c.n << " " << c.collected;
        EXPECT_EQ(adjusted.cu, c.adjusted.cu) << c.n << " " << c.collected;
        EXPECT_EQ(adjusted.uu, c.adjusted.uu) << c.n << " " << c.collected;
    }
}

TEST(SeriesStatistics, PopulationAndSampleForms) {
    const std::vector<double> x = {1, 2, 3, 4};
    EXPECT_DOUBLE_EQ(seriesMean(x), 2.5);
    EXPECT_DOUBLE_EQ(populationSdTwoPass(x), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(populationSdOnePass(x), std::sqrt(1.25));
    EXPECT_DOUBLE_EQ(sampleSd(x), std::sqrt(5.0 / 3.0));
    EXPECT_EQ(sampleSd({0.7}), 0);
    EXPECT_EQ(populationSdTwoPass({0.7}), 0);
    // Equal values: rounding leaves a tiny radicand of either sign, never a "nan".
    for (double v : {0.1, 1.0 / 3, 0.7, 0.9}) {
        for (int n : {2, 3, 7, 10}) {
            const std::vector<double> same(n, v);
            EXPECT_FALSE(std::isnan(populationSdOnePass(same)));
            EXPECT_FALSE(std::isnan(sampleSd(same)));
            EXPECT_LT(populationSdOnePass(same), 1e-7);
            EXPECT_LT(populationSdTwoPass(same), 1e-15);
        }
    }
}

// One iteration of 2 C x C, 1 C x U and 1 U x U pseudo-offspring.
IterationValues smallIteration() {
    DecisionCounters c{};
    scoreDecision(c, OriginClass::CxC, {2, 0, 1, 0, 1, 0, 0});    // c0
    scoreDecision(c, OriginClass::CxC, {2, 0, 2, 0, 1, 0, 1});    // c3
    scoreDecision(c, OriginClass::CxU, {2, 0, 3, 0, 12, 0, 1});   // d2
    scoreDecision(c, OriginClass::UxU, {2, 0, 3, 11, 12, 0, 0});  // e0
    std::array<PairOutcomes, 3> pairs{};
    pairs[0] = {1, 1, 0, 0, 0};
    pairs[1] = {0, 1, 0, 0, 0};
    pairs[2] = {0, 0, 1, 0, 0};
    return iterationValues(c, pairs, {2, 1, 1}, 0.5);
}

TEST(IterationValues, ClassCorrectnessTableAndGlobalFigures) {
    const IterationValues v = smallIteration();
    EXPECT_DOUBLE_EQ(v.correctness[0], 0.75);  // (2 + 1) / 2 / 2
    EXPECT_DOUBLE_EQ(v.correctness[1], 1.0);
    EXPECT_DOUBLE_EQ(v.correctness[2], 0.0);
    EXPECT_DOUBLE_EQ(v.table[table::A2C2], 0.25);
    EXPECT_DOUBLE_EQ(v.table[table::A1C1], 0.25);
    EXPECT_DOUBLE_EQ(v.table[table::A1C2], 0.25);
    EXPECT_DOUBLE_EQ(v.table[table::A2C0], 0.25);
    EXPECT_DOUBLE_EQ(v.table[table::Global], (0 + 1 + 1.5) / 4);
    EXPECT_DOUBLE_EQ(v.recomputedGlobal, (2 * 0.75 + 1 * 0.0 + 1 * 1.0) / 4);
    EXPECT_DOUBLE_EQ(v.pairs[0].corr2, 0.5);
    EXPECT_DOUBLE_EQ(v.globalPairs.corr2, 0.25 * 0.5);
}

TEST(DecisionSummary, EstimatedProbabilitiesAndDerivedFigures) {
    const std::vector<IterationValues> its = {smallIteration(), smallIteration()};
    const DecisionSummary s = summarizeDecisions(its, {2, 1, 1});
    EXPECT_DOUBLE_EQ(s.counterMean[decision::C0], 0.5);
    EXPECT_EQ(s.counterSd[decision::C0], 0);
    EXPECT_DOUBLE_EQ(s.anyCorrect, 0.625);
    // X1 = (2 m(c0) + m(c3) + m(c1)) nCC + (m(d2) + m(d0)) nCU = 1.5 x 2 + 1 = 4
    // X2 = (2 (m(c0) + m(c1) + m(c2)) + m(c3) + m(c4)) nCC + (2 (m(d0) + m(d1)) + m(d2) + m(d3)) nCU
    //      + (2 m(e0) + m(e1)) nUU = 1.5 x 2 + 1 + 2 = 6
    EXPECT_DOUBLE_EQ(s.collectedCorrect, 4.0 / 6.0);
    // X3 = (m(d2) + m(d3) + m(d4)) nCU + (2 m(e2) + m(e1)) nUU = 1; X4 = 0.5 x 2 + 1 = 2
    EXPECT_DOUBLE_EQ(s.uncollectedCorrect, 0.5);
    EXPECT_DOUBLE_EQ(s.pairAllocations, 0.5);
    EXPECT_DOUBLE_EQ(s.oneCollected, 0.5);
    EXPECT_DOUBLE_EQ(s.noneCollected, 0);
    EXPECT_DOUBLE_EQ(s.collectedProportion, 0.75);
}

TEST(DecisionSummary, NoAllocationToACollectedParentLeavesItsProbabilityAtZero) {
    DecisionCounters c{};
    scoreDecision(c, OriginClass::UxU, {0, 0, 0, 11, 12, 0, 0});
    const std::vector<IterationValues> its = {iterationValues(c, {}, {0, 0, 1}, 0.0)};
    const DecisionSummary s = summarizeDecisions(its, {0, 0, 1});
    EXPECT_EQ(s.collectedCorrect, 0);
    EXPECT_DOUBLE_EQ(s.uncollectedCorrect, 1);
}

TEST(PairSummary, SampleDeviationsOverIterations) {
    std::vector<IterationValues> its(3);
    its[0].pairs[0].corr2 = 0.2;
    its[1].pairs[0].corr2 = 0.4;
    its[2].pairs[0].corr2 = 0.6;
    its[0].globalPairs.corr2Ratio = 1;
    its[1].globalPairs.corr2Ratio = 1;
    its[2].globalPairs.corr2Ratio = 1;
    const PairSummary s = summarizePairOutcomes(its);
    EXPECT_NEAR(s.classMean[0].corr2, 0.4, 1e-15);
    EXPECT_NEAR(s.classSd[0].corr2, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(s.globalMean.corr2Ratio, 1);
    EXPECT_EQ(s.globalSd.corr2Ratio, 0);
}

}  // namespace
}  // namespace kivra
