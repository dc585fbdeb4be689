#include "simulation/series_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kivra {
namespace {

TEST(Series, PopulationAndSampleForms) {
    const std::vector<double> x = {0.5, 0.75, 1.0, 0.75};
    EXPECT_DOUBLE_EQ(seriesMean(x), 0.75);
    EXPECT_DOUBLE_EQ(populationSdTwoPass(x), std::sqrt(0.125 / 4));
    EXPECT_DOUBLE_EQ(populationSdOnePass(x), std::sqrt(0.125 / 4));
    EXPECT_DOUBLE_EQ(sampleSd(x), std::sqrt(0.125 / 3));
    SeriesSums sums;
    for (double v : x) sums.add(v);
    EXPECT_EQ(sums.mean(), seriesMean(x));
    EXPECT_EQ(sums.sampleSd(), sampleSd(x));
    EXPECT_EQ(sums.populationSd(), populationSdOnePass(x));
}

TEST(Series, DegenerateSeriesGiveZeroNeverNan) {
    const std::vector<std::vector<double>> cases = {
        {}, {0.7}, {0.1, 0.1, 0.1}, {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3}, {1.0 / 3, 1.0 / 3, 1.0 / 3}};
    for (const auto& x : cases) {
        SCOPED_TRACE(x.size());
        for (double sd : {populationSdTwoPass(x), populationSdOnePass(x), sampleSd(x)}) {
            EXPECT_FALSE(std::isnan(sd));
            EXPECT_GE(sd, 0.0);
            EXPECT_LT(sd, 1e-9);
        }
    }
}

TEST(Series, SumsInIterationOrder) {
    // Summed left to right 1e16 + 1 + -1e16 gives 0; the two large values first would give 1.
    const std::vector<double> x = {1e16, 1.0, -1e16};
    EXPECT_EQ(seriesMean(x), 0.0);
}

}  // namespace
}  // namespace kivra
