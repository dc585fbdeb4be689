#include "simulation/observed_allele.h"

#include <gtest/gtest.h>

#include <vector>

namespace kivra {
namespace {

// A model whose row 0 holds the given probabilities (the matrix order is their count).
LocusModel rowModel(const std::vector<double>& row) {
    LocusModel m;
    m.alleleCount = static_cast<int>(row.size());
    for (std::size_t k = 0; k < row.size(); ++k) m.at(0, static_cast<int>(k)) = row[k];
    return m;
}

// A source whose first randomFraction() is u = millionths / 10^6.
RandomSource sourceDrawing(int millionths) {
    for (std::uint32_t seed = 0;; ++seed) {
        RandomSource probe(seed);
        const long long high = probe.next();
        if ((high * 32768 + probe.next()) % 1000000 == millionths) return RandomSource(seed);
    }
}

TEST(DrawObservedAllele, FirstPositionWhoseRunningTotalReachesTheFraction) {
    struct Case {
        const char* name;
        std::vector<double> row;
        int millionths;  // u
        int expected;
    };
    const std::vector<Case> cases = {
        {"u within the first position", {0.98, 0.01, 0.01}, 500000, 0},
        {"u on a running total", {0.5, 0.25, 0.25}, 750000, 1},
        {"u a millionth above it", {0.5, 0.25, 0.25}, 750001, 2},
        {"u = 0 skips leading zeros", {0.0, 0.0, 0.98, 0.02}, 0, 2},
        {"u beyond the row's total: its last non-zero position", {0.0, 0.9, 0.05, 0.0}, 990000, 2},
        {"a single entry", {0.9}, 999999, 0},
        {"a probability below a thousandth is drawn", {0.0005, 0.9995}, 400, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RandomSource random = sourceDrawing(c.millionths);
        RandomSource twin = random;
        EXPECT_EQ(drawObservedAllele(rowModel(c.row), 0, random), c.expected);
        (void)twin.randomFraction();
        EXPECT_EQ(random.state(), twin.state()) << "exactly one fraction";
    }
}

}  // namespace
}  // namespace kivra
