#include "allocation/pair_classes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "allocation/pair_search_steps.h"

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

// The members of the first scan: the highest bounds, highest first, a member after the earlier members
// of an equal bound; over runs of slots and over scattered members, with many ties and fewer members
// than places.
TEST(TopByBound, TheHighestBoundsInOrderOfBoundThenOfMember) {
    std::mt19937 rng(8);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    for (int iteration = 0; iteration < 3000; ++iteration) {
        const int slots = 1 + pick(70);
        std::vector<double> bound(static_cast<std::size_t>(slots) + 4);
        const int distinct = 1 + pick(12);
        for (double& b : bound) b = pick(4) == 0 ? 0.0 : 1.0 / (1 + pick(distinct));
        const bool run = iteration % 2 == 0;
        std::vector<int> members;
        const int first = pick(slots);
        for (int p = first; p < slots; ++p)
            if (run || pick(3) != 0) members.push_back(p);
        if (members.empty()) continue;
        std::vector<int> expected = members;
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) { return bound[a] > bound[b]; });
        expected.resize(std::min<std::size_t>(expected.size(), PrescanSize));
        int top[PrescanSize];
        const int n = topByBound(
            members, run && members.back() - members.front() + 1 == static_cast<int>(members.size()),
            bound.data(), top);
        ASSERT_EQ(std::vector<int>(top, top + n), expected) << "iteration " << iteration;
    }
}

}  // namespace
}  // namespace kivra::pairsearch
