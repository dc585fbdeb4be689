// The results one process of a run sends another: read back whole, and refused (never read past their
// end) when cut short, damaged or sent for another job.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "simulation/nonsexed/nonsexed_iteration_payload.h"
#include "simulation/sexed/sexed_iteration.h"

namespace kivra {
namespace {

std::unique_ptr<ParentageData> twoLoci() {
    auto t = std::make_unique<ParentageData>();
    t->locusCount = 2;
    t->locusNames[0] = "A";
    t->locusNames[1] = "B";
    t->locusUsed[0] = t->locusUsed[1] = 1;
    return t;
}

IterationJob nonSexedJob() {
    IterationJob job;
    job.firstOfSet = job.lastOfSet = true;
    job.table = twoLoci();
    job.table->alleleLadder[0] = {100, 102, 104};
    job.table->alleleLadder[1] = {7, 9};
    job.productionMatrices = "PRODUCTION\r\n";
    job.pseudoCollectedText = "unnamed 100102 0709 \r\n";
    job.pseudoOffspringText = "0   1   100102 0709 \r\n";
    job.catalogues = std::make_unique<IterationJob::Catalogues>();
    job.catalogues->offspring.alleleValues[1][2] = 9;
    job.catalogues->offspring.alleleCounts[1][2] = 3.5f;
    job.catalogues->table.alleleValues[0][0] = 100;
    job.catalogues->table.alleleCounts[0][0] = 2;
    return job;
}

IterationResult nonSexedResult() {
    IterationResult r;
    r.allocations = {{2, 0, 1, 0, 1, 0, 1}, {0, 0, 0, 3, 4, 0, 0}};
    r.traces = "trace\r\n";
    r.allocationMatrices = "ALLOCATION\r\n";
    return r;
}

TEST(IterationPayload, NonSexedResultsAreReadBackWhole) {
    const IterationJob sent = nonSexedJob();
    const IterationResult result = nonSexedResult();
    const std::string bytes = encodeIterationPayload(41, sent, result, true);

    IterationJob job;
    job.table = twoLoci();
    IterationResult back;
    ASSERT_TRUE(decodeIterationPayload(bytes, 41, job, back));
    ASSERT_EQ(back.allocations.size(), 2u);
    EXPECT_EQ(back.allocations[0].allocated2, 1);
    EXPECT_EQ(back.allocations[0].exceeded2, 1);
    EXPECT_EQ(back.allocations[1].true2, 4);
    EXPECT_EQ(back.traces, result.traces);
    EXPECT_EQ(back.allocationMatrices, result.allocationMatrices);
    EXPECT_EQ(job.productionMatrices, sent.productionMatrices);
    EXPECT_EQ(job.table->alleleLadder, sent.table->alleleLadder);
    ASSERT_TRUE(job.catalogues);
    EXPECT_EQ(job.catalogues->offspring.alleleValues, sent.catalogues->offspring.alleleValues);
    EXPECT_EQ(job.catalogues->offspring.alleleCounts, sent.catalogues->offspring.alleleCounts);
    EXPECT_EQ(job.catalogues->table.alleleValues, sent.catalogues->table.alleleValues);
    EXPECT_EQ(job.catalogues->table.alleleCounts, sent.catalogues->table.alleleCounts);
    EXPECT_EQ(job.pseudoCollectedText, sent.pseudoCollectedText);
    EXPECT_EQ(job.pseudoOffspringText, sent.pseudoOffspringText);
}

TEST(IterationPayload, NonSexedDamagedOrMisdirectedResultsAreRefused) {
    const std::string bytes = encodeIterationPayload(41, nonSexedJob(), nonSexedResult(), true);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        IterationJob job;
        job.table = twoLoci();
        IterationResult back;
        EXPECT_FALSE(decodeIterationPayload(std::string_view(bytes).substr(0, cut), 41, job, back)) << cut;
    }
    IterationJob job;
    job.table = twoLoci();
    IterationResult back;
    EXPECT_FALSE(decodeIterationPayload(bytes + "x", 41, job, back));
    const Status other = decodeIterationPayload(bytes, 40, job, back);
    EXPECT_EQ(other.message(), "A worker sent the result of iteration job 41 for job 40");
    IterationJob noTable;
    EXPECT_FALSE(decodeIterationPayload(bytes, 41, noTable, back)) << "a ladder with nowhere to go";
}

SexedIterationWork sexedWork() {
    SexedIterationWork w;
    w.iteration = 0;
    w.data = twoLoci();
    w.data->unitDistances[0] = 2;
    w.data->unitDistances[1] = 3;
    w.poolEnd = 5;
    w.classEnd = {6, 6, 7, 7};
    w.allocations = {{2, 0, 3, 0, 3, true, false}, {0, 0, 0, 1, 4, false, false}};
    w.service = "trace\r\n";
    w.generated = {{SexedOutputFiles::PseudoOffspring, "0   3   100102 0709 \r\n"}};
    return w;
}

TEST(IterationPayload, SexedResultsAreReadBackWholeAndDamageIsRefused) {
    const SexedIterationWork sent = sexedWork();
    AlleleCatalogue offspring, table;
    offspring.alleleValues[0][1] = 102;
    offspring.alleleCounts[0][1] = 1;
    const std::string bytes = encodeSexedPayload(9, sent, 2, &offspring, &table);

    SexedIterationWork w;
    w.data = twoLoci();
    AlleleCatalogue o, t;
    bool catalogues = false;
    ASSERT_TRUE(decodeSexedPayload(bytes, 9, 2, w, o, t, catalogues));
    EXPECT_TRUE(catalogues);
    EXPECT_EQ(w.poolEnd, 5);
    EXPECT_EQ(w.classEnd, sent.classEnd);
    ASSERT_EQ(w.allocations.size(), 2u);
    EXPECT_TRUE(w.allocations[0].maleAllocated);
    EXPECT_FALSE(w.allocations[0].femaleAllocated);
    EXPECT_EQ(w.allocations[1].trueFemale, 4);
    EXPECT_EQ(w.data->unitDistances[1], 3);
    EXPECT_EQ(w.service, sent.service);
    EXPECT_EQ(w.generated, sent.generated);
    EXPECT_EQ(o.alleleValues, offspring.alleleValues);

    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        SexedIterationWork damaged;
        EXPECT_FALSE(
            decodeSexedPayload(std::string_view(bytes).substr(0, cut), 9, 2, damaged, o, t, catalogues))
            << cut;
    }
    SexedIterationWork other;
    EXPECT_FALSE(decodeSexedPayload(bytes, 8, 2, other, o, t, catalogues));
}

}  // namespace
}  // namespace kivra
