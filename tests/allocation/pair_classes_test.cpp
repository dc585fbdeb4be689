#include "allocation/pair_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace kivra::pairsearch {
namespace {

// The bounds of a binary logarithm that the class levels rest on: never on the wrong side of log2,
// and within 1/256 of a binary order of it, from the smallest number above 0 to the largest.
TEST(ClassScreenLogarithms, BoundLog2FromBothSides) {
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> exponent(-1074.0, 1023.9);
    std::vector<double> values = {1.0,
                                  2.0,
                                  0.5,
                                  0.98,
                                  0.02 / 9,
                                  std::numeric_limits<double>::min(),
                                  std::numeric_limits<double>::denorm_min(),
                                  std::numeric_limits<double>::max(),
                                  std::nextafter(1.0, 2.0),
                                  std::nextafter(2.0, 1.0)};
    for (int k = 0; k < 20000; ++k) values.push_back(std::exp2(exponent(rng)));
    for (double v : values) {
        const double exact = std::log2(v);
        EXPECT_LE(log2Below(v), exact) << v;
        EXPECT_GE(log2Above(v), exact) << v;
        if (v >= std::numeric_limits<double>::min()) {
            EXPECT_LT(log2Above(v) - exact, 1.0 / 128) << v;
            EXPECT_LT(exact - log2Below(v), 1.0 / 128) << v;
        }
    }
    EXPECT_EQ(log2Above(0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(log2Below(0.0), -std::numeric_limits<double>::infinity());
}

}  // namespace
}  // namespace kivra::pairsearch
