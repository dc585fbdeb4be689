#include "simulation/nonsexed/nonsexed_scoring.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

// Slots: collected parents 0..9, uncollected parents 10..19.
struct DecisionCase {
    const char* what;
    OriginClass originClass;
    ScoredAllocation allocation;
    int counter;  // the one counter that must rise
};

class DecisionScoring : public ::testing::TestWithParam<DecisionCase> {};

TEST_P(DecisionScoring, RaisesExactlyItsCounter) {
    const DecisionCase& c = GetParam();
    DecisionCounters counters{};
    scoreDecision(counters, c.originClass, c.allocation);
    for (int k = 0; k < decision::Count; ++k) {
        if (k == decision::C6 || k == decision::D5 || k == decision::E3) continue;
        EXPECT_EQ(counters[k], k == c.counter ? 1.0 : 0.0) << c.what << " counter " << k;
    }
}

using OC = OriginClass;
INSTANTIATE_TEST_SUITE_P(
    Table, DecisionScoring,
    ::testing::Values(DecisionCase{"CxC both true parents", OC::CxC, {2, 3, 5, 3, 5, 0, 0}, 0},
                      DecisionCase{"CxC true parents in reverse order", OC::CxC, {2, 3, 5, 5, 3, 0, 0}, 0},
                      DecisionCase{"CxC one true parent", OC::CxC, {2, 3, 7, 5, 3, 0, 0}, 1},
                      DecisionCase{"CxC no true parent", OC::CxC, {2, 1, 2, 5, 3, 0, 0}, 2},
                      DecisionCase{"CxC kept parent is true", OC::CxC, {2, 3, 7, 3, 5, 0, 1}, 3},
                      DecisionCase{"CxC kept second parent is true", OC::CxC, {2, 3, 7, 7, 5, 1, 0}, 3},
                      // The true parent is in the pair, but it is the one rejected: the kept parent is wrong.
                      DecisionCase{"CxC kept parent is wrong", OC::CxC, {2, 3, 7, 3, 5, 1, 0}, 4},
                      DecisionCase{"CxC both rejected", OC::CxC, {2, 3, 5, 3, 5, 1, 1}, 5},
                      DecisionCase{"CxC without a pair", OC::CxC, {0, 0, 0, 3, 5, 0, 0}, 5},
                      DecisionCase{"CxU collected parent in pair", OC::CxU, {2, 2, 4, 4, 12, 0, 0}, 7},
                      DecisionCase{"CxU collected parent missing", OC::CxU, {2, 2, 3, 4, 12, 0, 0}, 8},
                      DecisionCase{
                          "CxU kept parent is the collected one", OC::CxU, {2, 2, 4, 4, 12, 1, 0}, 9},
                      DecisionCase{"CxU kept parent is another", OC::CxU, {2, 2, 4, 4, 12, 0, 1}, 10},
                      DecisionCase{"CxU both rejected", OC::CxU, {2, 2, 4, 4, 12, 1, 1}, 11},
                      DecisionCase{"CxU without a pair", OC::CxU, {0, 0, 0, 4, 12, 0, 0}, 11},
                      DecisionCase{"UxU both allocated", OC::UxU, {2, 1, 2, 11, 12, 0, 0}, 13},
                      DecisionCase{"UxU one rejected", OC::UxU, {2, 1, 2, 11, 12, 0, 1}, 14},
                      DecisionCase{"UxU both rejected", OC::UxU, {2, 1, 2, 11, 12, 1, 1}, 15},
                      DecisionCase{"UxU without a pair", OC::UxU, {4, 1, 2, 11, 12, 1, 1}, 15}));

TEST(DecisionScoring, CorrectnessIsHalfTheCorrectDecisions) {
    DecisionCounters c{};
    scoreDecision(c, OC::CxC, {2, 3, 5, 3, 5, 0, 0});  // c0: 2 correct
    scoreDecision(c, OC::CxC, {2, 3, 7, 3, 5, 0, 1});  // c3: 1 correct
    scoreDecision(c, OC::CxC, {2, 1, 2, 3, 5, 0, 0});  // c2: 0 correct
    EXPECT_DOUBLE_EQ(c[decision::C6], 1.5);
    scoreDecision(c, OC::CxU, {2, 2, 4, 4, 12, 1, 0});  // d2: 2 correct
    scoreDecision(c, OC::CxU, {2, 2, 4, 4, 12, 1, 1});  // d4: 1 correct
    EXPECT_DOUBLE_EQ(c[decision::D5], 1.5);
    scoreDecision(c, OC::UxU, {2, 1, 2, 11, 12, 1, 1});  // e2: 2 correct
    scoreDecision(c, OC::UxU, {2, 1, 2, 11, 12, 0, 0});  // e0: 0 correct
    EXPECT_DOUBLE_EQ(c[decision::E3], 1.0);
}

TEST(PairOutcomeScoring, CountsEachOutcome) {
    PairOutcomes cc, cu, uu;
    countPairOutcome(cc, OC::CxC, {2, 3, 5, 5, 3, 0, 1});  // reverse order, offsets ignored: 2 correct
    countPairOutcome(cc, OC::CxC, {2, 3, 6, 5, 3, 0, 0});
    countPairOutcome(cc, OC::CxC, {2, 1, 2, 5, 3, 0, 0});
    countPairOutcome(cc, OC::CxC, {4, 3, 5, 5, 3, 0, 0});  // two pairs: ambiguous
    countPairOutcome(cc, OC::CxC, {0, 0, 0, 5, 3, 1, 1});
    EXPECT_EQ(cc.corr2, 1);
    EXPECT_EQ(cc.corr1, 1);
    EXPECT_EQ(cc.corr0, 1);
    EXPECT_EQ(cc.ambiguous, 1);
    EXPECT_EQ(cc.nulls, 1);
    countPairOutcome(cu, OC::CxU, {2, 2, 4, 4, 12, 0, 0});  // collected parent second in the pair
    countPairOutcome(cu, OC::CxU, {2, 2, 3, 4, 12, 0, 0});
    EXPECT_EQ(cu.corr2, 0);
    EXPECT_EQ(cu.corr1, 1);
    EXPECT_EQ(cu.corr0, 1);
    countPairOutcome(uu, OC::UxU, {2, 2, 3, 11, 12, 0, 0});
    EXPECT_EQ(uu.corr0, 1);

    const PairOutcomes f = pairOutcomeFrequencies(cc, 5);
    EXPECT_DOUBLE_EQ(f.corr2, 0.2);
    EXPECT_DOUBLE_EQ(f.nulls, 0.2);
    const PairOutcomes empty = pairOutcomeFrequencies(cc, 0);
    EXPECT_EQ(empty.corr2, 0);
}

TEST(GlobalPairOutcomes, WeightsClassesByTheProportionOfCollectedParents) {
    std::array<PairOutcomes, 3> f{};
    f[0] = {0.5, 0.25, 0.125, 0.125, 0};
    f[1] = {0, 0.5, 0.25, 0, 0.25};
    f[2] = {0, 0, 0.75, 0, 0.25};
    // No uncollected parents: the global figures are those of C x C.
    const GlobalPairOutcomes all = globalPairOutcomes(f, 1.0);
    EXPECT_DOUBLE_EQ(all.corr2, 0.5);
    EXPECT_DOUBLE_EQ(all.corr1, 0.25);
    EXPECT_DOUBLE_EQ(all.corr0, 0.125);
    EXPECT_DOUBLE_EQ(all.ambiguous, 0.125);
    EXPECT_DOUBLE_EQ(all.corr2Ratio, 0.5 / 0.875);

    const GlobalPairOutcomes half = globalPairOutcomes(f, 0.5);  // weights 0.25, 0.5, 0.25
    EXPECT_DOUBLE_EQ(half.corr2, 0.125);
    EXPECT_DOUBLE_EQ(half.corr1, 0.0625 + 0.25);
    EXPECT_DOUBLE_EQ(half.corr0, 0.03125 + 0.125 + 0.1875);
    EXPECT_DOUBLE_EQ(half.nulls, 0.125 + 0.0625);

    const GlobalPairOutcomes none = globalPairOutcomes({}, 0.5);
    EXPECT_EQ(none.corr0Ratio, 0);  // nothing assigned: no division
}

}  // namespace
}  // namespace kivra
