#include "allocation/parent_scores.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "alleles/catalogue.h"
#include "allocation/transmission_matrices.h"
#include "support/allele_rows.h"

namespace kivra {
namespace {

// One locus with alleles 100, 102, 104; records given as (id, allele1, allele2), males first.
struct OneLocusRun {
    ParentageData data;
    PairLayout layout;
};

void fill(OneLocusRun& run, const std::vector<std::vector<int>>& males,
          const std::vector<std::vector<int>>& females, std::vector<int> offspring, const ErrorModel& model) {
    ParentageData& d = run.data;
    d.locusCount = 1;
    d.locusUsed[0] = 1;
    d.locusNames[0] = "L1";
    int slot = 0;
    auto add = [&](const std::vector<int>& alleles) {
        auto ind = std::make_unique<Individual>();
        ind->id = "R" + std::to_string(slot);
        GenotypeCell cell;
        cell.allele1 = alleles[0];
        cell.allele2 = alleles[1];
        ind->genotypes.push_back(cell);
        d.replaceIndividual(slot++, std::move(ind));
    };
    for (const auto& m : males) add(m);
    d.parentEnd = slot;
    for (const auto& f : females) add(f);
    d.femaleEnd = slot;
    add(offspring);
    d.offspringEnd = d.individualCount = slot;
    AlleleTable rows{};
    rows[0] = test::rowOf({100, 102, 104});
    ASSERT_TRUE(assignPositions(d, rows, "rows"));
    buildLocusModels(d, rows, model);
    run.layout.sexed = !females.empty();
    run.layout.groups = {{0, d.parentEnd}};
    if (run.layout.sexed) run.layout.femaleGroups = {{d.parentEnd, d.femaleEnd}};
    run.layout.offspringBegin = d.femaleEnd;
    run.layout.offspringEnd = d.offspringEnd;
}

Individual& pairedOffspring(OneLocusRun& run, int first, int second, AllocationPass pass) {
    Individual& o = run.data.at(run.layout.offspringBegin);
    o.candidateCount = 2;
    o.candidatePairs[0] = first;
    o.candidatePairs[1] = second;
    o.candidatePass = static_cast<int>(pass);
    return o;
}

TEST(ParentScores, EachSideIsReplacedByAParentDrawnFromItsOwnReference) {
    // Males 100/102 and 104/104 (frequencies 1/4, 1/4, 1/2), the one female 102/104; offspring 100/104
    // given to the first male and the female under Uniform Error 0.02 (0.98 kept, 0.01 to each other).
    OneLocusRun run;
    fill(run, {{100, 102}, {104, 104}}, {{102, 104}}, {100, 104}, ErrorModel::uniform(0.02));
    Individual& o = pairedOffspring(run, 0, 2, AllocationPass::UniformError);
    scoreFirstPairs(run.data, run.layout, AllocationPass::UniformError, 1);
    // Pair: 0.99 x 0.99 + 0.02 x 0.02. A male drawn from the males transmits 100 with 2 x 0.2525 and
    // 104 with 2 x 0.495; the only female is her own reference, so she scores 0.
    EXPECT_NEAR(o.parentLod1, std::log(0.9805 / (0.505 * 0.99 + 0.99 * 0.02)), 1e-12);
    EXPECT_NEAR(o.parentLod2, 0.0, 1e-12);
}

TEST(ParentScores, OnlyTheOffspringOfThePassAreScored) {
    OneLocusRun run;
    fill(run, {{100, 102}, {104, 104}}, {{102, 104}}, {100, 104}, ErrorModel::noError());
    Individual& o = pairedOffspring(run, 0, 2, AllocationPass::UniformError);
    scoreFirstPairs(run.data, run.layout, AllocationPass::NoError, 1);
    EXPECT_EQ(o.parentLod1, 0.0);
    o.candidatePass = static_cast<int>(AllocationPass::NoError);
    scoreFirstPairs(run.data, run.layout, AllocationPass::NoError, 1);
    // No Error: the male gives 100 (one copy), the female 104; a drawn male gives 100 with 2 x 1/4.
    EXPECT_NEAR(o.parentLod1, std::log(1.0 / 0.5), 1e-12);
}

TEST(ParentScores, DeltaOfTheFirstPair) {
    Individual o;
    o.candidateCount = 2;
    o.candidateLikelihood = 0.5;
    o.runnerUpLikelihood = 0.0;
    EXPECT_EQ(pairDelta(o), std::numeric_limits<double>::infinity());
    o.runnerUpLikelihood = 0.125;
    EXPECT_NEAR(pairDelta(o), std::log(4.0), 1e-12);
    o.runnerUpLikelihood = 0.5;
    EXPECT_EQ(pairDelta(o), 0.0);
    o.candidateCount = 4;  // equally likely pairs
    o.runnerUpLikelihood = 0.125;
    EXPECT_EQ(pairDelta(o), 0.0);
}

TEST(ParentScores, NamedMembersFollowTheSpreadsheetColumns) {
    const struct {
        bool sexed, collected1, collected2;
        std::array<int, 2> members;
    } cases[] = {
        {false, true, true, {0, 1}},     {false, true, false, {0, -1}}, {false, false, true, {1, -1}},
        {false, false, false, {-1, -1}}, {true, false, true, {-1, 1}},  {true, true, false, {0, -1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(namedMembers(c.sexed, c.collected1, c.collected2), c.members)
            << c.sexed << c.collected1 << c.collected2;
}

}  // namespace
}  // namespace kivra
