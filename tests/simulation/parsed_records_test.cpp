#include "simulation/parsed_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivra {
namespace {

ParentageData tableOf(std::vector<int> used) {
    ParentageData data;
    data.locusCount = static_cast<int>(used.size());
    data.alleleDigits = 3;
    for (int l = 0; l < data.locusCount; ++l) {
        data.locusUsed[l] = used[l];
        data.locusNames[l] = "L" + std::to_string(l + 1);
    }
    return data;
}

// The records appendRecords reads from the same text, from the same slot.
ParentageData readDirectly(std::vector<int> used, const RecordSource& source, int first, Status& status) {
    ParentageData data = tableOf(used);
    RecordSource copy = source;
    int slot = first;
    status = appendRecords(data, copy, RecordKind::Parental, slot);
    data.individualCount = slot;
    return data;
}

void expectSameRecords(const ParentageData& a, const ParentageData& b, int first, int end) {
    for (int k = first; k < end; ++k) {
        SCOPED_TRACE("slot " + std::to_string(k));
        ASSERT_TRUE(a.individuals[k] && b.individuals[k]);
        EXPECT_EQ(a.individuals[k]->id, b.individuals[k]->id);
        ASSERT_EQ(a.individuals[k]->genotypes.size(), b.individuals[k]->genotypes.size());
        for (std::size_t l = 0; l < a.individuals[k]->genotypes.size(); ++l) {
            EXPECT_EQ(a.individuals[k]->genotypes[l].allele1, b.individuals[k]->genotypes[l].allele1);
            EXPECT_EQ(a.individuals[k]->genotypes[l].allele2, b.individuals[k]->genotypes[l].allele2);
        }
    }
}

TEST(ParsedRecords, CopiesTheRecordsAppendRecordsReadsForEveryShapeOfTable) {
    const RecordSource source =
        textRecordSource("parents.txt", "P1 160150 100102\n*group\nP2 150152 104104\n", true);
    ParsedRecords parsed;
    struct Case {
        const char* name;
        std::vector<int> used;
        int first;
    };
    // The same shape twice (copied), then other loci in use and another first slot (read again).
    const std::vector<Case> cases = {{"both loci", {1, 1}, 0},
                                     {"both loci again", {1, 1}, 0},
                                     {"the second locus only", {0, 1}, 0},
                                     {"from slot 2", {0, 1}, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParentageData table = tableOf(c.used);
        // A table that held other records before: every field of a slot is the copy's.
        table.replaceIndividual(c.first, std::make_unique<Individual>());
        table.individuals[c.first]->candidateCount = 5;
        int slot = c.first;
        ASSERT_TRUE(parsed.append(table, source, slot).ok());
        EXPECT_EQ(slot, c.first + 3);
        EXPECT_EQ(table.individuals[c.first]->candidateCount, 0);
        Status status;
        const ParentageData direct = readDirectly(c.used, source, c.first, status);
        ASSERT_TRUE(status.ok());
        expectSameRecords(table, direct, c.first, slot);
    }
}

TEST(ParsedRecords, RefusesARecordWithTheMessageOfAppendRecords) {
    const RecordSource source = textRecordSource("parents.txt", "P1 160150 100102\nP2 15x152 104104\n", true);
    ParsedRecords parsed;
    ParentageData table = tableOf({1, 1});
    int slot = 0;
    const Status refused = parsed.append(table, source, slot);
    Status direct;
    (void)readDirectly({1, 1}, source, 0, direct);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.message(), direct.message());
    // Refused again on the next iteration: nothing was kept.
    slot = 0;
    EXPECT_EQ(parsed.append(table, source, slot).message(), direct.message());
}

}  // namespace
}  // namespace kivra
