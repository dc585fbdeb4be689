#include "simulation/nonsexed/nonsexed_figures.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

const FigureRow& rowOf(const LociSetFigures& f, const std::string& figure, const std::string& group) {
    for (const FigureRow& r : f.figures)
        if (r.figure == figure && r.group == group) return r;
    static const FigureRow none{};
    ADD_FAILURE() << "no row " << figure << " / " << group;
    return none;
}

// 4 C x C, 2 C x U and 1 U x U pseudo-offspring per iteration.
const ClassCounts Counts{4, 2, 1};

IterationValues iteration(std::initializer_list<std::pair<int, double>> counters) {
    DecisionCounters c{};
    for (const auto& [k, v] : counters) c[k] = v;
    using namespace decision;
    c[C6] = (2 * c[C0] + c[C0 + 3] + c[C0 + 1]) * 0.5;
    c[D5] = (2 * c[D0 + 2] + c[D0 + 4] + c[D0 + 3] + c[D0]) * 0.5;
    c[E3] = (2 * c[E0 + 2] + c[E0 + 1]) * 0.5;
    return iterationValues(c, {}, Counts, 0.8);
}

TEST(NonSexedFigures, CorrectnessByDeclaredClassCountsThePseudoOffspringWhoseDecisionsAreAllRight) {
    using namespace decision;
    // First iteration: of the three declared "2 C" two are right (c0), one has one wrong parent (c1); of
    // the two "C + UC" one is right (d2) and one kept a collected parent out (c3); of the two "2 UC" one
    // is right (e2) and one left out its collected parent (d4).
    // Second: every pseudo-offspring declared "2 C", all right but the two of C x U and the U x U one.
    const std::vector<IterationValues> iterations = {
        iteration({{C0, 2}, {C0 + 1, 1}, {C0 + 3, 1}, {D0 + 2, 1}, {D0 + 4, 1}, {E0 + 2, 1}}),
        iteration({{C0, 4}, {D0, 2}, {E0, 1}})};
    const DecisionSummary decisions = summarizeDecisions(iterations, Counts);
    const LociSetFigures f = nonSexedFigures(iterations, Counts, decisions, 3, "Ma1+Mb2+Mc3");

    const Estimate twoC = rowOf(f, "declared_right", "2 C").estimate;
    EXPECT_EQ(twoC.iterations, 2);
    EXPECT_DOUBLE_EQ(*twoC.mean, (2.0 / 3 + 4.0 / 7) / 2);
    const Estimate oneC = rowOf(f, "declared_right", "C + UC").estimate;
    EXPECT_EQ(oneC.iterations, 1);  // no pseudo-offspring was declared "C + UC" in the second
    EXPECT_DOUBLE_EQ(*oneC.mean, 0.5);
    EXPECT_FALSE(oneC.sd);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_right", "2 UC").estimate.mean, 0.5);

    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_share", "2 C").estimate.mean, (3.0 / 7 + 1) / 2);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_share", "2 UC").estimate.mean, (2.0 / 7) / 2);
    EXPECT_DOUBLE_EQ(*rowOf(f, "correct", "C X C").estimate.mean, (3.0 / 4 + 1) / 2);
    EXPECT_DOUBLE_EQ(*rowOf(f, "correct", "U X U").estimate.mean, 0.5);
    EXPECT_DOUBLE_EQ(*rowOf(f, "allocated_1_correct_2", "C X U").estimate.mean, 0.25);
    EXPECT_DOUBLE_EQ(*rowOf(f, "allocated_2_correct_2", "all").estimate.mean, (2.0 / 7 + 4.0 / 7) / 2);

    // The figure the criterion tests, and the ranking's columns.
    EXPECT_EQ(f.correct, decisions.anyCorrect);
    EXPECT_EQ(*f.correctness.mean, decisions.anyCorrect);
    EXPECT_EQ(f.correctness.iterations, 2);
    EXPECT_EQ(f.shares[0], decisions.pairAllocations);
    EXPECT_EQ(f.size, 3);
    EXPECT_EQ(f.loci, "Ma1+Mb2+Mc3");
}

TEST(NonSexedFigures, WhatNoPseudoOffspringShowsIsUnknownNotZero) {
    using namespace decision;
    const ClassCounts collectedOnly{3, 0, 0};
    DecisionCounters c{};
    c[C0] = 3;
    c[C6] = 3;
    const std::vector<IterationValues> iterations = {iterationValues(c, {}, collectedOnly, 1.0)};
    const LociSetFigures f =
        nonSexedFigures(iterations, collectedOnly, summarizeDecisions(iterations, collectedOnly), 1, "Ma1");
    EXPECT_FALSE(rowOf(f, "correct", "C X U").estimate.mean);  // no C x U pseudo-offspring
    EXPECT_EQ(rowOf(f, "correct", "C X U").estimate.iterations, 0);
    EXPECT_FALSE(f.correctUncollected);  // no parent was left out: its correctness is unknown
    EXPECT_FALSE(rowOf(f, "correct_uncollected", "all").estimate.mean);
    EXPECT_EQ(f.correctCollected, 1.0);
}

}  // namespace
}  // namespace kivra
