#include "simulation/loci_subsets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace kivra {
namespace {

std::string selected(const LocusMask& mask) {
    std::string s = "{";
    for (int l = 0; l < MaxLoci; ++l)
        if (mask[l] == 1) s += (s.size() > 1 ? "," : "") + std::to_string(l);
    return s + "}";
}

std::vector<std::string> allSubsets(int n, int k) {
    LocusMask mask;
    firstSubset(mask, k, n);
    std::vector<std::string> visited = {selected(mask)};
    while (nextSubset(mask)) visited.push_back(selected(mask));
    return visited;
}

TEST(Subsets, LexicographicOrder) {
    EXPECT_EQ(allSubsets(4, 2),
              (std::vector<std::string>{"{0,1}", "{0,2}", "{0,3}", "{1,2}", "{1,3}", "{2,3}"}));
    EXPECT_EQ(allSubsets(3, 3), (std::vector<std::string>{"{0,1,2}"}));
    EXPECT_EQ(allSubsets(3, 1), (std::vector<std::string>{"{0}", "{1}", "{2}"}));
    EXPECT_EQ(allSubsets(5, 3).size(), 10u);
    EXPECT_EQ(allSubsets(5, 3)[3], "{0,2,3}");
}

TEST(Subsets, SlotsBeyondTheLociAreNeverTouched) {
    LocusMask mask;
    firstSubset(mask, 2, 5);
    EXPECT_EQ(mask[4], 0);
    EXPECT_EQ(mask[5], -1);
    while (nextSubset(mask))
        for (int l = 5; l < MaxLoci; ++l) ASSERT_EQ(mask[l], -1);
    EXPECT_EQ(selected(mask), "{3,4}");
}

TEST(SubsetCount, ExactBinomials) {
    EXPECT_EQ(subsetCount(4, 2), 6u);
    EXPECT_EQ(subsetCount(5, 4), 5u);
    EXPECT_EQ(subsetCount(5, 5), 1u);
    EXPECT_EQ(subsetCount(5, 0), 1u);
    EXPECT_EQ(subsetCount(5, 6), 0u);
    EXPECT_EQ(subsetCount(50, 25), 126410606437752u);
    EXPECT_EQ(subsetCount(50, 1), 50u);
    EXPECT_EQ(subsetCount(50, 24), 121548660036300u);
    std::uint64_t total = 0;
    for (int k = 0; k <= 50; ++k) total += subsetCount(50, k);
    EXPECT_EQ(total, std::uint64_t{1} << 50);
    for (int k = 0; k <= 10; ++k) EXPECT_EQ(allSubsets(10, k).size(), subsetCount(10, k)) << k;
}

TEST(Subsets, CriterionReachedAtOrAbove) {
    EXPECT_TRUE(criterionReached(0.98, 0.98));
    EXPECT_TRUE(criterionReached(0.5, 0.0));
    EXPECT_FALSE(criterionReached(0.97999, 0.98));
}

TEST(StrategyForm, ChecksInOrderWhateverTheStrategy) {
    struct Case {
        bool chosen;
        double criterion;
        int startSize;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {true, 0.98, 1, ""},
        {true, 0.0, 1, ""},
        {true, 1.0, 7, ""},
        {false, 0.98, 1, NoProcedureMessage},
        {false, 2.0, 0, NoProcedureMessage},
        {true, 1.01, 1, CriterionRangeMessage},
        {true, -0.1, 0, CriterionRangeMessage},
        {true, std::nan(""), 1, CriterionRangeMessage},
        {true, 0.5, 0, StartSizeMessage},
    };
    for (const auto& c : cases) {
        const Status s = checkStrategyForm(c.chosen, c.criterion, c.startSize);
        EXPECT_EQ(s.ok() ? std::string() : s.message(), c.expected)
            << c.chosen << " " << c.criterion << " " << c.startSize;
    }
}

}  // namespace
}  // namespace kivra
