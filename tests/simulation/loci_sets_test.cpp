// The one enumeration of the loci sets of a run and the one numbering of its jobs, which the run, its
// threads, the processes of a cluster run and the merge all follow.
#include "simulation/loci_sets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace kivra {
namespace {

// Each set as its loci (letters a, b, ...), its size, and "|" after the last set of a size.
std::string enumerated(LociStrategy strategy, const LociChoice& choice, int locusCount, int startSize,
                       const bool* stop = nullptr) {
    LociSetEnumeration sets(strategy, choice, locusCount, startSize, stop);
    std::string text;
    LociSet set;
    std::uint64_t ordinal = 0;
    while (sets.next(set)) {
        EXPECT_EQ(set.ordinal, ordinal++);
        for (int l = 0; l < locusCount; ++l)
            if (set.used[l] == 1) text += static_cast<char>('a' + l);
        text += std::to_string(set.size);
        text += sets.lastOfSize() ? "| " : " ";
    }
    EXPECT_FALSE(sets.next(set)) << "the end stays the end";
    return text;
}

TEST(LociSets, EveryStrategyInRunOrder) {
    LociChoice all;
    all.allLoci = true;
    LociChoice checked;
    checked.lociChecked[1] = checked.lociChecked[3] = true;
    LociChoice sequence;
    sequence.sequenceIndices = {3, 1, 4, 2};
    struct Case {
        LociStrategy strategy;
        const LociChoice& choice;
        int locusCount, startSize;
        std::string sets;
    };
    const Case cases[] = {
        {LociStrategy::YourChoice, all, 3, 1, "abc0| "},
        {LociStrategy::YourChoice, checked, 4, 1, "bd0| "},
        {LociStrategy::CumulativeSequence, sequence, 4, 1, "b1| bd2| abd3| abcd4| "},
        {LociStrategy::AllSubsets, all, 3, 1, "a1 b1 c1| ab2 ac2 bc2| abc3| "},
        {LociStrategy::AllSubsets, all, 4, 3, "abc3 abd3 acd3 bcd3| abcd4| "},
        {LociStrategy::MinimalSubsets, all, 3, 2, "ab2 ac2 bc2| abc3| "},
        {LociStrategy::AllSubsets, all, 2, 3, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(enumerated(c.strategy, c.choice, c.locusCount, c.startSize), c.sets) << c.sets;
        int count = 0;
        for (char ch : c.sets) count += ch == ' ';
        EXPECT_EQ(lociSetCount(c.strategy, c.locusCount, c.startSize), static_cast<std::uint64_t>(count))
            << c.sets;
    }
}

TEST(LociSets, MinimalSubsetsStopAtTheSizeBoundaryAfterTheCriterion) {
    const LociChoice none;
    bool reached = false;
    LociSetEnumeration sets(LociStrategy::MinimalSubsets, none, 3, 1, &reached);
    LociSet set;
    EXPECT_TRUE(sets.sizeBoundaryAhead());
    ASSERT_TRUE(sets.next(set));
    EXPECT_FALSE(sets.sizeBoundaryAhead());
    reached = true;  // within a size: the size runs to its end
    ASSERT_TRUE(sets.next(set));
    ASSERT_TRUE(sets.next(set));
    EXPECT_TRUE(sets.lastOfSize());
    EXPECT_TRUE(sets.sizeBoundaryAhead());
    EXPECT_FALSE(sets.next(set));
}

TEST(LociSets, JobsNumberTheIterationsOfEachSetInTurn) {
    const JobNumbering jobs(5);
    EXPECT_EQ(jobs.job(0, 0), 0u);
    EXPECT_EQ(jobs.job(0, 4), 4u);
    EXPECT_EQ(jobs.job(3, 2), 17u);
    EXPECT_EQ(jobs.jobsOf(4), 20u);
    EXPECT_EQ(subsetsThroughSize(4, 2, 3), 10u);  // 6 pairs and 4 triples
    EXPECT_EQ(simulationJobCount(LociStrategy::AllSubsets, 3, 1, 10), 70u);
    EXPECT_EQ(simulationJobCount(LociStrategy::CumulativeSequence, 6, 1, 3), 18u);
    EXPECT_EQ(simulationJobCount(LociStrategy::YourChoice, 6, 1, 3), 3u);
    EXPECT_EQ(JobNumbering(1000).jobsOf(std::numeric_limits<std::uint64_t>::max() / 10),
              std::numeric_limits<std::uint64_t>::max());
}

// The sets whose iterations the files describe one by one, and those over every locus of the run.
TEST(LociSets, RolesOfTheSetsInTheFiles) {
    struct Case {
        LociStrategy strategy;
        int size;
        bool describes, allLoci;
    };
    const Case cases[] = {
        {LociStrategy::YourChoice, 0, true, true},
        {LociStrategy::CumulativeSequence, 2, false, false},
        {LociStrategy::CumulativeSequence, 3, true, true},
        {LociStrategy::AllSubsets, 2, false, false},
        {LociStrategy::AllSubsets, 3, false, true},
        {LociStrategy::MinimalSubsets, 3, false, true},
        {LociStrategy::MinimalSubsets, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.strategy)) + " size " + std::to_string(c.size));
        LociSet set;
        set.size = c.size;
        const LociSetRole role = lociSetRole(c.strategy, set, 3);
        EXPECT_EQ(role.describesIterations, c.describes);
        EXPECT_EQ(role.allLoci, c.allLoci);
    }
}

}  // namespace
}  // namespace kivra
