#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "alleles/catalogue.h"
#include "allocation/allocation_passes.h"

namespace kivra {
namespace {

// 30 parents and 60 offspring over four loci of six sizes: half the offspring of two parents of the
// table, the others of one or of none, with an error now and then.
std::unique_ptr<ParentageData> randomRun(unsigned seed) {
    auto data = std::make_unique<ParentageData>();
    data->locusCount = 4;
    for (int l = 0; l < 4; ++l) {
        data->locusUsed[l] = 1;
        data->locusNames[l] = "L" + std::to_string(l + 1);
    }
    std::mt19937 random(seed);
    const auto size = [&] { return 100 + 2 * std::uniform_int_distribution<int>(0, 5)(random); };
    const int parents = 30, offspring = 60;
    for (int slot = 0; slot < parents + offspring; ++slot) {
        auto individual = std::make_unique<Individual>();
        for (int l = 0; l < 4; ++l) individual->genotypes.push_back(GenotypeCell{size(), size()});
        data->replaceIndividual(slot, std::move(individual));
    }
    for (int k = 0; k < offspring; ++k) {
        Individual& o = data->at(parents + k);
        const int p = k % parents, q = (7 * k + 3) % parents;
        for (int l = 0; l < 4; ++l) {
            if (k % 4 < 3)
                o.genotypes[l].allele1 = random() % 2 ? data->cell(p, l).allele1 : data->cell(p, l).allele2;
            if (k % 4 < 2)
                o.genotypes[l].allele2 = random() % 2 ? data->cell(q, l).allele1 : data->cell(q, l).allele2;
            if (random() % 10 == 0) o.genotypes[l].allele2 = size();
        }
    }
    data->parentEnd = data->femaleEnd = data->uncollectedEnd = parents;
    data->individualCount = data->offspringEnd = parents + offspring;
    EXPECT_TRUE(buildCatalogue(*data).ok());
    sortCatalogue(*data);
    EXPECT_TRUE(assignPositions(*data, data->catalogue.alleleValues).ok());
    return data;
}

// Without the parents' scores and the best other pair (the iterations whose confidence is not
// gathered), the two passes give every offspring the same candidates, and no scores.
TEST(TwoPassAllocation, LeavingOutTheScoresKeepsTheCandidates) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto scored = randomRun(seed), bare = randomRun(seed);
        PairLayout layout = simulationLayout(*scored, false, scored->uncollectedEnd, scored->offspringEnd);
        allocateTwoPasses(*scored, layout, scored->catalogue.alleleValues, nullptr, 1);
        layout.trackRunnerUp = layout.scoreParents = false;
        allocateTwoPasses(*bare, layout, bare->catalogue.alleleValues, nullptr, 1);
        int scores = 0;
        for (int slot = layout.offspringBegin; slot < layout.offspringEnd; ++slot) {
            const Individual& a = scored->at(slot);
            const Individual& b = bare->at(slot);
            EXPECT_EQ(a.candidateCount, b.candidateCount) << slot;
            EXPECT_EQ(a.candidatePairs, b.candidatePairs) << slot;
            EXPECT_EQ(a.tooManyPairs, b.tooManyPairs) << slot;
            EXPECT_EQ(a.candidatePass, b.candidatePass) << slot;
            EXPECT_EQ(a.candidateLikelihood, b.candidateLikelihood) << slot;
            EXPECT_EQ(b.parentLod1, 0.0);
            EXPECT_EQ(b.parentLod2, 0.0);
            if (a.parentLod1 != 0.0) ++scores;
        }
        EXPECT_GT(scores, 0) << "the scored run has scores to leave out";
    }
}

}  // namespace
}  // namespace kivra
