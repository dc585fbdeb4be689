#include "simulation/loci_set_figures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kivra {
namespace {

TEST(Estimate, SampleDeviationAndStandardErrorOnlyFromTwoIterations) {
    const Estimate none = estimateOf({});
    EXPECT_FALSE(none.mean || none.sd || none.se);
    EXPECT_EQ(none.iterations, 0);
    const Estimate one = estimateOf({0.8});
    EXPECT_EQ(one.mean, 0.8);
    EXPECT_FALSE(one.sd || one.se);
    const Estimate four = estimateOf({0.5, 0.75, 1.0, 0.75});
    EXPECT_DOUBLE_EQ(*four.mean, 0.75);
    EXPECT_DOUBLE_EQ(*four.sd, std::sqrt(0.125 / 3));
    EXPECT_DOUBLE_EQ(*four.se, std::sqrt(0.125 / 3) / 2);
    const Estimate equal = estimateOf({1.0 / 3, 1.0 / 3, 1.0 / 3});
    EXPECT_EQ(*equal.sd, 0.0);  // never a rounding residue such as 5.55e-17
    EXPECT_EQ(*equal.se, 0.0);
}

TEST(LociSetFigures, LociJoinedInLocusOrder) {
    const std::vector<std::string> names = {"Ma1", "Mb2", "Mc3"};
    const int used[] = {1, 0, 1};
    EXPECT_EQ(joinedLoci(names, used, 3), "Ma1+Mc3");
    const int none[] = {0, 0, 0};
    EXPECT_EQ(joinedLoci(names, none, 3), "");
}

}  // namespace
}  // namespace kivra
