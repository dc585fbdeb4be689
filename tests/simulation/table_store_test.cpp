#include "simulation/table_store.h"

#include <gtest/gtest.h>

#include <memory>

namespace kivra {
namespace {

// A table as an iteration leaves it: records with every field written, models, positions, ends.
std::unique_ptr<ParentageData> usedTable() {
    auto t = std::make_unique<ParentageData>();
    t->locusCount = 2;
    t->locusUsed[0] = 1;
    t->locusNames[0] = "L1";
    t->alleleDigits = 3;
    t->catalogue.alleleValues[0][0] = 120;
    t->alleleLadder[1][0] = 40;
    t->unitDistances[0] = 2;
    t->steppingError = 'S';
    for (int slot = 0; slot < 3; ++slot) {
        auto r = std::make_unique<Individual>();
        r->genotypes.assign(2, GenotypeCell{101, 103, 1, 2});
        r->id = "a long identifier beyond the short string";
        r->candidateCount = 2;
        r->trueParent1 = 1;
        r->offsetsAsParent2 = {0, 4};
        r->candidatePairs[0] = 7;
        r->tooManyPairs = 1;
        r->candidatePass = 2;
        r->candidateLikelihood = r->runnerUpLikelihood = r->parentLod1 = r->parentLod2 = 1.5;
        t->replaceIndividual(slot, std::move(r));
    }
    t->parentEnd = t->uncollectedEnd = t->femaleEnd = t->uncollectedFemaleEnd = 1;
    t->offspringEnd = t->individualCount = 3;
    t->replaceLocusModel(0, std::make_unique<LocusModel>());
    t->cellIndex1.assign(6, 1);
    t->cellIndex2.assign(6, 2);
    t->positionCount = 3;
    t->transmissions.assign(6, {0.5, 0.25});
    return t;
}

TEST(TableStore, GivesNewTablesUntilOneComesBack) {
    TableStore store;
    auto a = store.take();
    auto b = store.take();
    EXPECT_NE(a.get(), b.get());
    ParentageData* kept = a.get();
    store.give(std::move(a));
    auto c = store.take();
    EXPECT_EQ(c.get(), kept);
    auto d = store.take();  // the store is empty again: a new table, never one in use
    EXPECT_NE(d.get(), kept);
    EXPECT_NE(d.get(), b.get());
}

TEST(TableStore, TakenTableReadsAsANewOne) {
    TableStore store;
    store.give(usedTable());
    auto t = store.take();
    const ParentageData fresh;
    EXPECT_EQ(t->locusCount, 0);
    EXPECT_EQ(t->locusUsed, fresh.locusUsed);
    EXPECT_EQ(t->locusNames, fresh.locusNames);
    EXPECT_EQ(t->alleleDigits, 0);
    EXPECT_EQ(t->catalogue.alleleValues, fresh.catalogue.alleleValues);
    EXPECT_EQ(t->alleleLadder, fresh.alleleLadder);
    EXPECT_EQ(t->unitDistances, fresh.unitDistances);
    EXPECT_EQ(t->steppingError, 0);
    EXPECT_EQ(t->parentEnd + t->uncollectedEnd + t->femaleEnd + t->uncollectedFemaleEnd, 0);
    EXPECT_EQ(t->offspringEnd + t->individualCount + t->positionCount, 0);
    EXPECT_TRUE(t->cellIndex1.empty());
    EXPECT_TRUE(t->cellIndex2.empty());
    EXPECT_TRUE(t->transmissions.empty());
    // Kept for their storage, rewritten before they are read.
    EXPECT_NE(t->locusModels[0], nullptr);
    EXPECT_EQ(t->individuals.size(), 3u);
}

TEST(TableStore, ReusedRecordIsANewRecordWithItsStorage) {
    auto t = usedTable();
    const Individual* kept = &t->at(1);
    const std::size_t capacity = kept->genotypes.capacity();
    auto r = t->reusableIndividual(1);
    EXPECT_EQ(r.get(), kept);
    EXPECT_EQ(t->individuals[1], nullptr);  // empty until the record is stored again
    EXPECT_TRUE(r->genotypes.empty());
    EXPECT_EQ(r->genotypes.capacity(), capacity);
    EXPECT_TRUE(r->id.empty());
    const Individual fresh;
    EXPECT_EQ(r->candidateCount, 0);
    EXPECT_EQ(r->trueParent1, 0);
    EXPECT_EQ(r->offsetsAsParent2, fresh.offsetsAsParent2);
    EXPECT_EQ(r->candidatePairs, fresh.candidatePairs);
    EXPECT_EQ(r->tooManyPairs, 0);
    EXPECT_EQ(r->candidatePass, 0);
    EXPECT_EQ(r->candidateLikelihood + r->runnerUpLikelihood + r->parentLod1 + r->parentLod2, 0.0);
    // A slot past the records, or emptied, gets a new record.
    EXPECT_NE(t->reusableIndividual(5), nullptr);
    EXPECT_NE(t->reusableIndividual(1), nullptr);
}

}  // namespace
}  // namespace kivra
