#include "input/records.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "input/form_checks.h"
#include "input/groups.h"
#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;
using ::testing::HasSubstr;

std::unique_ptr<ParentageData> makeData(int loci, std::vector<int> used = {}) {
    auto data = std::make_unique<ParentageData>();
    data->locusCount = loci;
    for (int l = 0; l < loci; ++l) data->locusUsed[l] = used.empty() ? 1 : used[l];
    return data;
}

// Each load reads its files afresh, as a run does.
Status loadNonSexed(ParentageData& data, const std::string& parents, const std::string& offspring) {
    TokenCache files;
    return loadNonSexedRun(data, parents, offspring, files);
}

Status loadSexed(ParentageData& data, const std::string& males, const std::string& females,
                 const std::string& offspring) {
    TokenCache files;
    return loadSexedRun(data, males, females, offspring, files);
}

std::vector<std::string> idsOf(const ParentageData& data) {
    std::vector<std::string> ids;
    for (int slot = 0; slot < data.individualCount; ++slot) ids.push_back(data.at(slot).id);
    return ids;
}

void expectAlleles(const ParentageData& data, int slot, int locus, int allele1, int allele2) {
    const GenotypeCell& cell = data.cell(slot, locus);
    EXPECT_EQ(cell.allele1, allele1) << "slot " << slot << " locus " << locus;
    EXPECT_EQ(cell.allele2, allele2) << "slot " << slot << " locus " << locus;
}

void expectBlankCells(const Individual& record, int loci) {
    ASSERT_EQ(static_cast<int>(record.genotypes.size()), loci) << record.id;
    for (const GenotypeCell& cell : record.genotypes) {
        EXPECT_EQ(cell.allele1, 0) << record.id;
        EXPECT_EQ(cell.allele2, 0) << record.id;
        EXPECT_EQ(cell.index1, 0) << record.id;
        EXPECT_EQ(cell.index2, 0) << record.id;
    }
}

TEST(LoadNonSexedRun, ParentsThenOffspringWithSeparatorsAsSlots) {
    TempDir dir;
    const auto parents =
        dir.write("parents", "*north\nP1 152160 150158\n*south P2 160162 152154\nP3 154156 150150\n");
    const auto offspring = dir.write("offspring", "O1 152160 000000\r\n*O2 150160 158162\r\n");
    auto data = makeData(2);
    ASSERT_TRUE(loadNonSexed(*data, parents, offspring).ok());

    EXPECT_EQ(data->parentEnd, 5);
    EXPECT_EQ(data->femaleEnd, 7);
    EXPECT_EQ(data->offspringEnd, 7);
    EXPECT_EQ(data->individualCount, 7);
    EXPECT_EQ(data->alleleDigits, 3);
    EXPECT_EQ(idsOf(*data), (std::vector<std::string>{"*north", "P1", "*south", "P2", "P3", "O1", "*O2"}));

    expectBlankCells(data->at(0), 2);
    expectBlankCells(data->at(2), 2);
    expectAlleles(*data, 1, 0, 152, 160);
    expectAlleles(*data, 1, 1, 150, 158);
    expectAlleles(*data, 3, 0, 160, 162);
    expectAlleles(*data, 4, 1, 150, 150);
    expectAlleles(*data, 5, 0, 152, 160);
    expectAlleles(*data, 5, 1, 0, 0);
    // In the offspring file a leading "*" is an ordinary identifier.
    expectAlleles(*data, 6, 0, 150, 160);
    expectAlleles(*data, 6, 1, 158, 162);
    for (int slot = 0; slot < data->individualCount; ++slot) {
        EXPECT_EQ(data->at(slot).candidateCount, 0);
        EXPECT_EQ(data->at(slot).tooManyPairs, 0);
        EXPECT_EQ(data->at(slot).trueParent1, 0);
    }
}

TEST(LoadSexedRun, MalesThenFemalesThenOffspring) {
    TempDir dir;
    const auto males = dir.write("males", "M1 152160 150158 *b M2 160162 152154");
    const auto females = dir.write("females", "*a F1 154156 150150 F2 152152 158160 *b");
    const auto offspring = dir.write("offspring", "O1 152154 150000");
    auto data = makeData(2);
    ASSERT_TRUE(loadSexed(*data, males, females, offspring).ok());

    EXPECT_EQ(data->parentEnd, 3);
    EXPECT_EQ(data->femaleEnd, 7);
    EXPECT_EQ(data->offspringEnd, 8);
    EXPECT_EQ(data->individualCount, 8);
    EXPECT_EQ(idsOf(*data), (std::vector<std::string>{"M1", "*b", "M2", "*a", "F1", "F2", "*b", "O1"}));
    for (int slot : {1, 3, 6}) expectBlankCells(data->at(slot), 2);
    expectAlleles(*data, 2, 1, 152, 154);
    expectAlleles(*data, 4, 0, 154, 156);
    expectAlleles(*data, 5, 1, 158, 160);
    expectAlleles(*data, 7, 1, 150, 0);
}

TEST(LoadRun, LociNotInUseReadAsUndefined) {
    TempDir dir;
    const auto males = dir.write("males", "M1 152160 150158 154156\n");
    const auto females = dir.write("females", "*g F1 160162 152154 150152\n");
    const auto offspring = dir.write("offspring", "O1 152162 150154 156150\n");
    auto data = makeData(3, {0, 1, 0});
    ASSERT_TRUE(loadSexed(*data, males, females, offspring).ok());
    ASSERT_EQ(data->individualCount, 4);
    for (int slot = 0; slot < data->individualCount; ++slot) {
        ASSERT_EQ(data->at(slot).genotypes.size(), 3u);
        expectAlleles(*data, slot, 0, 0, 0);
        expectAlleles(*data, slot, 2, 0, 0);
    }
    expectAlleles(*data, 0, 1, 150, 158);
    expectAlleles(*data, 2, 1, 152, 154);
    expectAlleles(*data, 3, 1, 150, 154);
}

TEST(LoadRun, AlleleDigitCountFromTheFirstGenotypeToken) {
    struct Case {
        const char* what;
        const char* males;
        const char* females;  // nullptr: non-sexed run
        const char* offspring;
        int loci;
        int digits;
    };
    const Case cases[] = {
        {"reference file", "M1 152160", "F1 150158", "O1 1522", 1, 3},
        {"reference file opening with a separator", "*a M1 01520160", "F1 15201600", "O1 152160", 1, 4},
        {"several separators first", "*a\n*b\nM1 1522 *c M2 1516", "F1 1516", "O1 152160", 1, 2},
        {"empty reference file", "", "*x F1 01520160", "O1 152160", 1, 4},
        {"parental files of separators only", "*a", "*a", "O1 1522", 1, 2},
        {"the second token of the file", "M1 1522 1516", "", "O1 152160 150158", 2, 2},
        {"no genotype token", "*a", "*a", "", 1, 0},
        {"no locus", "M1 M2", "F1", "O1", 0, 0},
        {"non-sexed, parents opening with a separator", "*g P1 15201600", nullptr, "O1 152160", 1, 4},
        {"non-sexed, separators only", "*g *h", nullptr, "O1 1522", 1, 2},
        {"non-sexed, empty files", "", nullptr, "", 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto data = makeData(c.loci);
        data->alleleDigits = 7;
        const auto males = dir.write("males", c.males);
        const auto offspring = dir.write("offspring", c.offspring);
        const Status status = c.females ? loadSexed(*data, males, dir.write("females", c.females), offspring)
                                        : loadNonSexed(*data, males, offspring);
        ASSERT_TRUE(status.ok()) << status.message();
        EXPECT_EQ(data->alleleDigits, c.digits);
    }
}

TEST(LoadRun, EveryFileIsSplitWithTheReferenceDigitCount) {
    TempDir dir;
    const auto parents = dir.write("parents", "P1 152160\n");
    const auto offspring = dir.write("offspring", "O1 01520160\nO2 1522\n");
    const auto loci = dir.write("loci", "L1\n");

    // The checks only see even lengths; the load then splits every token with d = 3.
    NonSexedSetupFields fields{parents, offspring, loci, 2};
    EXPECT_TRUE(checkNonSexedSetupFiles(fields).ok());

    auto data = makeData(1);
    ASSERT_TRUE(loadNonSexed(*data, parents, offspring).ok());
    EXPECT_EQ(data->alleleDigits, 3);
    expectAlleles(*data, 1, 0, 1520, 160);
    expectAlleles(*data, 2, 0, 1, 522);
}

TEST(LoadRun, ReloadingASmallerSetOverwritesWhatItUses) {
    TempDir dir;
    auto data = makeData(2);
    ASSERT_TRUE(
        loadNonSexed(*data, dir.write("big-parents", "P1 152160 150158 P2 160162 152154 *g P3 154156 150150"),
                     dir.write("big-offspring", "O1 152160 150158 O2 160162 152154 O3 154156 150150"))
            .ok());
    ASSERT_EQ(data->individualCount, 7);
    const Individual* leftOver = data->individuals[5].get();

    ASSERT_TRUE(
        loadNonSexed(*data, dir.write("parents", "Q1 1522 1416"), dir.write("offspring", "R1 1516 0000"))
            .ok());
    EXPECT_EQ(data->parentEnd, 1);
    EXPECT_EQ(data->femaleEnd, 2);
    EXPECT_EQ(data->offspringEnd, 2);
    EXPECT_EQ(data->individualCount, 2);
    EXPECT_EQ(data->alleleDigits, 2);
    EXPECT_EQ(idsOf(*data), (std::vector<std::string>{"Q1", "R1"}));
    expectAlleles(*data, 0, 0, 15, 22);
    expectAlleles(*data, 0, 1, 14, 16);
    expectAlleles(*data, 1, 0, 15, 16);
    expectAlleles(*data, 1, 1, 0, 0);

    // Slots beyond the new count stay allocated and untouched.
    ASSERT_GE(data->individuals.size(), 7u);
    for (int slot = 2; slot < 7; ++slot) EXPECT_NE(data->individuals[slot], nullptr) << slot;
    EXPECT_EQ(data->individuals[5].get(), leftOver);
    EXPECT_EQ(data->individuals[5]->id, "O2");
}

TEST(LoadRun, InputErrorsNameTheFileAndTheRecord) {
    struct Case {
        const char* what;
        const char* males;    // nullptr: the file does not exist
        const char* females;  // nullptr and not named by the message: non-sexed run
        const char* offspring;
        const char* file;         // the file the message names
        const char* exact;        // the exact message with {path} for that file's path, or nullptr
        const char* record = "";  // otherwise the message names the path, this record and this token
        const char* token = "";
    };
    const Case cases[] = {
        {"unreadable parents", nullptr, nullptr, "O1 152160 150158", "males", "Cannot open file: {path}"},
        {"unreadable offspring", "P1 152160 150158", nullptr, nullptr, "offspring",
         "Cannot open file: {path}"},
        {"unreadable females", "M1 152160 150158", nullptr, "O1 152160 150158", "females",
         "Cannot open file: {path}"},
        {"record cut short in the parents", "P1 152160 150158 P2 160162", nullptr, "O1 152160 150158",
         "males", "Incomplete record in file {path}: P2"},
        {"record cut short in the offspring", "P1 152160 150158", nullptr, "O1 152160 150158\nO2",
         "offspring", "Incomplete record in file {path}: O2"},
        {"letter in a genotype", "P1 152160 150158 P2 15a160 152154", nullptr, "O1 152160 150158", "males",
         nullptr, "P2", "15a160"},
        {"signed genotype", "P1 152160 150158", nullptr, "O1 152160 -15016", "offspring", nullptr, "O1",
         "-15016"},
        {"ten digits", "P1 152160 150158", nullptr, "O1 152160 1501580000", "offspring", nullptr, "O1",
         "1501580000"},
        {"invalid female genotype", "M1 152160 150158", "*g F1 152160 15o158", "O1 152160 150158", "females",
         nullptr, "F1", "15o158"},
        {"identifier of 16 characters", "P1 152160 150158", nullptr, "ABCDEFGHIJKLMNOP 152160 150158",
         "offspring", nullptr, "ABCDEFGHIJKLMNOP", ""},
        {"separator of 16 characters", "P1 152160 150158 *northern-group1", nullptr, "O1 152160 150158",
         "males", nullptr, "*northern-group1", ""},
        // One missing and one extra token: the checks pass on the totals, the load does not.
        {"compensating errors", "AB 152160 CD 150158 150160 150160", nullptr, "O1 152160 150158", "males",
         nullptr, "AB", "CD"},
        // In a file of one record a line, the line that put the records off.
        {"a genotype too many on a line", "P1 152160 150158", nullptr,
         "O1 152160 150158\nO2 152160 150158 150160\nO3 152160 150158\n", "offspring",
         "Invalid genotype in file {path}, record 150160: O3 (a genotype is written with digits only, at "
         "most "
         "9)\nIn file {path}, record O2 (line 2): 3 genotypes for 2 loci on its line"},
        {"a genotype short on a line", "P1 152160 150158\nP2 152160\nP3 152160 150158\nP4 152160 150158\n",
         nullptr, "O1 152160 150158", "males",
         "Invalid genotype in file {path}, record P2: P3 (a genotype is written with digits only, at most "
         "9)\nIn file {path}, record P2 (line 2): 1 genotype for 2 loci on its line"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto data = makeData(2);
        const auto males = c.males ? dir.write("males", c.males) : dir.file("males");
        const auto females = c.females ? dir.write("females", c.females) : dir.file("females");
        const auto offspring = c.offspring ? dir.write("offspring", c.offspring) : dir.file("offspring");
        const bool sexed = c.females || std::string(c.file) == "females";
        const Status status =
            sexed ? loadSexed(*data, males, females, offspring) : loadNonSexed(*data, males, offspring);
        ASSERT_FALSE(status.ok());
        const std::string path = dir.file(c.file);
        if (c.exact) {
            std::string expected = c.exact;
            for (std::size_t at = expected.find("{path}"); at != std::string::npos;
                 at = expected.find("{path}"))
                expected.replace(at, 6, path);
            EXPECT_EQ(status.message(), expected);
        } else {
            EXPECT_THAT(status.message(), HasSubstr(path));
            EXPECT_THAT(status.message(), HasSubstr(c.record));
            EXPECT_THAT(status.message(), HasSubstr(c.token));
        }
    }
}

TEST(LoadRun, GenotypeAtALocusNotInUseIsStillChecked) {
    TempDir dir;
    auto data = makeData(2, {1, 0});
    const auto parents = dir.write("parents", "P1 152160 x");
    const Status status = loadNonSexed(*data, parents, dir.write("offspring", "O1 152160 150158"));
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr(parents));
    EXPECT_THAT(status.message(), HasSubstr("P1"));
}

TEST(LoadRun, IdentifiersOfFifteenCharactersAreAccepted) {
    TempDir dir;
    auto data = makeData(1);
    ASSERT_TRUE(loadNonSexed(*data, dir.write("parents", "ABCDEFGHIJKLMNO 152160"),
                             dir.write("offspring", "abcdefghijklmno 152160"))
                    .ok());
    EXPECT_EQ(data->at(0).id, "ABCDEFGHIJKLMNO");
    EXPECT_EQ(data->at(1).id, "abcdefghijklmno");
}

TEST(LoadRun, AtMostFiftyThousandRecordsInAllFiles) {
    TempDir dir;
    // 1 separator and 24999 parents, then 25000 offspring: exactly the capacity.
    std::string parents = "*g\n";
    for (int k = 1; k < 25000; ++k) parents += "P" + std::to_string(k) + " 1522\n";
    std::string offspring;
    for (int k = 0; k < 25000; ++k) offspring += "O" + std::to_string(k) + " 1522\n";
    const auto parentsFile = dir.write("parents", parents);

    auto data = makeData(1);
    ASSERT_TRUE(loadNonSexed(*data, parentsFile, dir.write("offspring", offspring)).ok());
    EXPECT_EQ(data->individualCount, MaxIndividuals);

    const auto overFile = dir.write("over", offspring + "LAST 1522\n");
    const Status status = loadNonSexed(*data, parentsFile, overFile);
    ASSERT_FALSE(status.ok());
    EXPECT_THAT(status.message(), HasSubstr("50000"));
    EXPECT_THAT(status.message(), HasSubstr(overFile));
    EXPECT_THAT(status.message(), HasSubstr("LAST"));
    EXPECT_LE(data->individuals.size(), static_cast<std::size_t>(MaxIndividuals));
}

TEST(LoadRuns, ParentalGenotypeOfAnotherLengthIsRefused) {
    // Split with the run's four digits, 1004 would be the alleles 0000 and 1004: a parent with an
    // undefined allele that the checks, judging each token by its own halves, let through.
    struct Case {
        const char* what;
        const char* males;
        const char* females;  // null: non-sexed
        const char* file;
        const char* token;
    };
    const Case cases[] = {
        {"shorter parental genotype", "P1 10041004 10081008 P2 1004 10081008", nullptr, "males", "1004"},
        {"longer parental genotype", "P1 10041004 10081008 P2 100410040 10081008", nullptr, "males",
         "100410040"},
        {"female genotype shorter than the male one", "M1 10041004 10081008", "F1 10081008 100100", "females",
         "100100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        auto data = makeData(2);
        const auto males = dir.write("males", c.males);
        const auto offspring = dir.write("offspring", "O1 10041004 10081008");
        const Status status = c.females ? loadSexed(*data, males, dir.write("females", c.females), offspring)
                                        : loadNonSexed(*data, males, offspring);
        ASSERT_FALSE(status.ok());
        EXPECT_THAT(status.message(), HasSubstr(dir.file(c.file)));
        EXPECT_THAT(status.message(), HasSubstr(std::string(": ") + c.token));
        EXPECT_THAT(status.message(), HasSubstr("8 digits"));
    }

    // Offspring genotypes of another length are read as they are.
    TempDir dir;
    auto data = makeData(1);
    EXPECT_TRUE(
        loadNonSexed(*data, dir.write("parents", "P1 10041004"), dir.write("offspring", "O1 1004")).ok());
}

TEST(AppendRecords, GenotypeTextInMemoryReadsAsItsFile) {
    // A program that rewrites a genotype file reads the text it wrote, never an older copy on disk.
    TempDir dir;
    const auto path = dir.write("generated", "OLD 999999");
    auto data = makeData(2, {1, 0});
    data->alleleDigits = 3;
    int slot = 0;
    RecordSource parents = textRecordSource(path, "U1 152160 150158\r\nU2 160162 152154\r\n", false);
    ASSERT_TRUE(appendRecords(*data, parents, RecordKind::Parental, slot).ok());
    EXPECT_EQ(slot, 2);
    RecordSource offspring = textRecordSource(path, "O1 152000 000000", false);
    ASSERT_TRUE(appendRecords(*data, offspring, RecordKind::Offspring, slot).ok());
    EXPECT_EQ(slot, 3);
    data->individualCount = slot;
    EXPECT_EQ(idsOf(*data), (std::vector<std::string>{"U1", "U2", "O1"}));
    expectAlleles(*data, 1, 0, 160, 162);
    expectAlleles(*data, 1, 1, 0, 0);  // locus not in use
    expectAlleles(*data, 2, 0, 152, 0);

    RecordSource broken = textRecordSource(path, "U3 152160", false);
    const Status status = appendRecords(*data, broken, RecordKind::Parental, slot);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "Incomplete record in file " + path + ": U3");
}

TEST(AppendRecords, ReloadIntoUsedSlotsGivesTheRecordsOfANewTable) {
    // Slots an earlier load used are read into again: nothing of their old records stays.
    auto data = makeData(2);
    data->alleleDigits = 3;
    int slot = 0;
    RecordSource first =
        textRecordSource("first", "LONG_IDENTIFIER 152160 150158\n* \nP3 160162 152154\n", true);
    ASSERT_TRUE(appendRecords(*data, first, RecordKind::Parental, slot).ok());
    data->at(0).candidateCount = 2;
    data->at(0).trueParent1 = 1;
    data->at(0).genotypes[1].index1 = 3;
    data->at(2).parentLod1 = 1.5;
    slot = 0;
    RecordSource again = textRecordSource("again", "A 100102 000000\nB 104106 108110\n", true);
    ASSERT_TRUE(appendRecords(*data, again, RecordKind::Parental, slot).ok());
    EXPECT_EQ(slot, 2);
    data->individualCount = slot;
    auto fresh = makeData(2);
    fresh->alleleDigits = 3;
    slot = 0;
    RecordSource same = textRecordSource("again", "A 100102 000000\nB 104106 108110\n", true);
    ASSERT_TRUE(appendRecords(*fresh, same, RecordKind::Parental, slot).ok());
    for (int s = 0; s < 2; ++s) {
        const Individual& a = data->at(s);
        const Individual& b = fresh->at(s);
        EXPECT_EQ(a.id, b.id);
        EXPECT_EQ(a.candidateCount, b.candidateCount);
        EXPECT_EQ(a.trueParent1, b.trueParent1);
        EXPECT_EQ(a.parentLod1, b.parentLod1);
        ASSERT_EQ(a.genotypes.size(), b.genotypes.size());
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(a.genotypes[l].allele1, b.genotypes[l].allele1) << s << " " << l;
            EXPECT_EQ(a.genotypes[l].allele2, b.genotypes[l].allele2) << s << " " << l;
            EXPECT_EQ(a.genotypes[l].index1, b.genotypes[l].index1) << s << " " << l;
        }
    }
    EXPECT_EQ(data->at(2).id, "P3");  // past the reload: left as it was

    // A record that cannot be read leaves its slot as it was.
    slot = 2;
    RecordSource broken = textRecordSource("broken", "U3 152160", true);
    ASSERT_FALSE(appendRecords(*data, broken, RecordKind::Parental, slot).ok());
    EXPECT_EQ(data->at(2).id, "P3");
    EXPECT_EQ(data->at(2).parentLod1, 1.5);
}

}  // namespace
}  // namespace kivra
