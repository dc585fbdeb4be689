#include "simulation/sexed/sexed_figures.h"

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

TEST(SexedFigures, CorrectnessByDeclaredClassCountsThePseudoOffspringWhoseDecisionsAreAllRight) {
    // Two pseudo-offspring of each class. Rows (1-based as in the tables): MC X FC a1 and a5; MC X FU
    // b3 and b5; MU X FC c4 twice; MU X FU d1 and d4.
    const std::array<int, SexedClassCount> classCounts{2, 2, 2, 2};
    SexedDecisionCounts counts;
    counts.rows[0][0] = counts.rows[0][4] = 1;
    counts.rows[1][2] = counts.rows[1][4] = 1;
    counts.rows[2][3] = 2;
    counts.rows[3][0] = counts.rows[3][3] = 1;
    for (int k = 0; k < SexedClassCount; ++k) {
        double correct = 0;
        for (int r = 0; r < SexedDecisionRows[k]; ++r)
            correct += SexedDecisionWeights[k][r] * counts.rows[k][r];
        counts.scores[k] = correct / 2;
    }
    counts.sumDecisionTypes();
    SexedDecisionSeries series;
    series.store(counts, classCounts);
    series.finish();
    const SexedCorrectnessEstimates estimates = estimateCorrectness(series, classCounts);
    const LociSetFigures f = sexedFigures(series, estimates, classCounts, 2, "L1+L2");

    // "CM + CF": a1 right, d1 not; "CM + UCF": b3 right (its female truly uncollected), a5 not (its
    // female was collected); "UCM + CF": both c4 right, b5 not; "UCM + UCF": d4 right.
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_right", "CM + CF").estimate.mean, 0.5);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_right", "CM + UCF").estimate.mean, 0.5);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_right", "UCM + CF").estimate.mean, 2.0 / 3);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_right", "UCM + UCF").estimate.mean, 1.0);
    EXPECT_DOUBLE_EQ(*rowOf(f, "declared_share", "UCM + CF").estimate.mean, 3.0 / 8);
    EXPECT_EQ(rowOf(f, "declared_right", "CM + CF").estimate.iterations, 1);

    EXPECT_EQ(f.correct, series.global[GlobalDecisionRows].mean);
    EXPECT_DOUBLE_EQ(*rowOf(f, "correct", "MU X FC").estimate.mean, 1.0);  // c4 twice: 2 x 2 decisions
    EXPECT_DOUBLE_EQ(f.shares[0] + f.shares[1] + f.shares[2], 1.0);
    EXPECT_DOUBLE_EQ(*f.correctCollected, (estimates.correctMale + estimates.correctFemale) /
                                              (estimates.allMale + estimates.allFemale));
    EXPECT_DOUBLE_EQ(*rowOf(f, "allocated_female_correct_female", "MU X FC").estimate.mean, 1.0);
}

}  // namespace
}  // namespace kivra
