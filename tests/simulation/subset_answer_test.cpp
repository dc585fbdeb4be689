#include "simulation/subset_answer.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

SizeSummary size(int k, std::uint64_t subsets, const std::string& loci, double best, std::uint64_t reaching,
                 bool answer) {
    SizeSummary s;
    s.size = k;
    s.subsets = subsets;
    s.bestLoci = loci;
    s.bestCorrect = best;
    s.bestSe = 0.004;
    s.reaching = reaching;
    s.answer = answer;
    return s;
}

TEST(SubsetAnswer, SaysWhenNoSubsetReachesTheCriterionAndWhenTheRunStartedTooHigh) {
    SubsetAnswer none{
        true, 0.95, 1, 20, {size(1, 12, "L1", 0.4, 0, false), size(12, 1, "L1+L2", 0.931, 0, false)}};
    EXPECT_EQ(subsetAnswerLines(none),
              (std::vector<std::string>{"no subset reaches 0.95; the best of 12 loci gives 0.931",
                                        "best subset: L1+L2",
                                        "correct decisions: 0.931, standard error 0.004 over 20 iterations",
                                        "0 of the 13 subsets tried reach 0.95"}));

    SubsetAnswer started{true, 0.9, 3, 1, {size(3, 10, "A+B+C", 0.92, 4, true)}};
    started.sizes[0].bestSe.reset();
    const auto lines = subsetAnswerLines(started);
    EXPECT_EQ(lines[0], "smallest number of loci reaching 0.9: 3 or fewer (the run started at 3 loci)");
    EXPECT_EQ(lines[2], "correct decisions: 0.92 (one iteration: no standard error)");
    EXPECT_EQ(lines[3], "4 of the 10 subsets of 3 loci reach 0.9");

    EXPECT_EQ(subsetAnswerLines(SubsetAnswer{true, 0.9, 13, 1, {}}),
              std::vector<std::string>{"no subset was run: the start size is above the number of loci"});
}

}  // namespace
}  // namespace kivra
