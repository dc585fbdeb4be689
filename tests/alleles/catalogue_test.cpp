#include "alleles/catalogue.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kivra {
namespace {

using Genotype = std::pair<int, int>;  // allele1, allele2 (0 = undefined)

// A data object whose records are given locus by locus: records[i][l] is record i at locus l.
std::unique_ptr<ParentageData> makeData(const std::vector<std::vector<Genotype>>& records,
                                        const std::vector<int>& used = {}) {
    auto data = std::make_unique<ParentageData>();
    const int loci = records.empty() ? 0 : static_cast<int>(records[0].size());
    data->locusCount = loci;
    for (int l = 0; l < loci; ++l) {
        data->locusNames[l] = "L" + std::to_string(l + 1);
        data->locusUsed[l] = used.empty() ? 1 : used[l];
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto individual = std::make_unique<Individual>();
        individual->id = "R" + std::to_string(i + 1);
        for (const Genotype& g : records[i]) {
            GenotypeCell cell;
            cell.allele1 = g.first;
            cell.allele2 = g.second;
            cell.index1 = cell.index2 = -1;  // must be overwritten
            individual->genotypes.push_back(cell);
        }
        data->replaceIndividual(static_cast<int>(i), std::move(individual));
    }
    data->individualCount = data->parentEnd = data->femaleEnd = data->offspringEnd =
        static_cast<int>(records.size());
    return data;
}

std::vector<int> sizesOf(const ParentageData& data, int locus) {
    std::vector<int> sizes;
    for (int k = 0; k < MaxAllelesPerLocus; ++k)
        if (data.catalogue.alleleValues[locus][k] != 0)
            sizes.push_back(data.catalogue.alleleValues[locus][k]);
    return sizes;
}

std::vector<float> countsOf(const ParentageData& data, int locus) {
    const auto sizes = sizesOf(data, locus);
    return {data.catalogue.alleleCounts[locus].begin(),
            data.catalogue.alleleCounts[locus].begin() + sizes.size()};
}

std::string report(const ParentageData& data, const std::string& title = AllocationCatalogueTitle) {
    std::ostringstream out;
    TextWriter writer(out);
    reportCatalogue(writer, data, title);
    return out.str();
}

TEST(FindAlleleSlot, SearchRule) {
    AlleleRow row{};
    row[0] = 150;
    row[1] = 152;
    row[2] = 160;
    EXPECT_EQ(findAlleleSlot(row, 150), 0);
    EXPECT_EQ(findAlleleSlot(row, 160), 2);
    EXPECT_EQ(findAlleleSlot(row, 0), 0);
    EXPECT_EQ(findAlleleSlot(row, 154), MaxAllelesPerLocus);  // free slots hold 0 and never match
    EXPECT_EQ(findAlleleSlot(AlleleRow{}, 150), MaxAllelesPerLocus);
}

// Positions are findAlleleSlot's answers whatever the row: a sorted ladder, sizes in order of first
// appearance, a size named twice (its first slot), sizes past the row's end (never matched), a row
// without a first size, and sizes too far apart for a direct look-up.
TEST(AssignPositions, EverySizeAtTheSlotTheSearchRuleGives) {
    const std::vector<std::vector<int>> rows = {
        {96, 98, 100, 102, 104}, {160, 150, 158, 152}, {150, 152, 150, 154},
        {0, 152, 154},           {7, 200000, 13, 1},
    };
    for (const std::vector<int>& sizes : rows) {
        AlleleTable table{};
        for (std::size_t k = 0; k < sizes.size(); ++k) table[0][k] = sizes[k];
        table[0][sizes.size() + 1] = 999;  // past the zero that ends the row
        std::vector<std::vector<Genotype>> records;
        for (int size : sizes) records.push_back({{size, 0}});
        records.push_back({{0, sizes.back()}});
        auto data = makeData(records);
        ASSERT_TRUE(assignPositions(*data, table).ok()) << sizes[1];
        for (int i = 0; i < data->individualCount; ++i) {
            const GenotypeCell& cell = data->cell(i, 0);
            EXPECT_EQ(cell.index1, findAlleleSlot(table[0], cell.allele1)) << cell.allele1;
            EXPECT_EQ(cell.index2, findAlleleSlot(table[0], cell.allele2)) << cell.allele2;
            EXPECT_EQ(data->cellIndex1[static_cast<std::size_t>(i)], cell.index1);
        }
        auto off = makeData({{{999, 0}}});
        const Status refused = assignPositions(*off, table, "ladder");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.message(), "Allele 999 of locus L1 is not on the ladder");
    }
}

// Several sizes off the rows: the one refused is the first locus by locus, then record by record.
TEST(AssignPositions, RefusesTheFirstSizeOffTheRowsLocusByLocus) {
    AlleleTable table{};
    table[0] = {100, 102};
    table[1] = {7, 9};
    struct Case {
        const char* name;
        std::vector<std::vector<Genotype>> records;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a later record at the first locus before an earlier record at the second",
         {{{100, 102}, {7, 8}}, {{101, 100}, {9, 9}}},
         "Allele 101 of locus L1 is not on the ladder"},
        {"the second copy of a record",
         {{{100, 103}, {7, 9}}},
         "Allele 103 of locus L1 is not on the ladder"},
        {"the first copy before the second",
         {{{100, 102}, {5, 6}}},
         "Allele 5 of locus L2 is not on the ladder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = makeData(c.records);
        const Status refused = assignPositions(*data, table, "ladder");
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.message(), c.message);
    }
}

// Records appended after the positions were written: extending gives what placing them all again gives,
// and a size off the row the same message.
TEST(AssignPositions, ExtendingPlacesTheNewRecordsAsPlacingAllAgain) {
    AlleleTable table{};
    table[0] = {100, 102, 104, 106};
    table[1] = {7, 9, 11};
    const std::vector<std::vector<Genotype>> first = {
        {{100, 104}, {7, 9}}, {{106, 106}, {0, 0}}, {{102, 100}, {11, 7}}};
    const std::vector<std::vector<Genotype>> appended = {{{104, 102}, {9, 9}}, {{0, 106}, {11, 0}}};
    auto extended = makeData(first);
    ASSERT_TRUE(assignPositions(*extended, table).ok());
    auto all = first;
    all.insert(all.end(), appended.begin(), appended.end());
    auto whole = makeData(all);
    for (std::size_t i = first.size(); i < all.size(); ++i) {
        auto single = makeData({all[i]});
        extended->replaceIndividual(static_cast<int>(i), std::move(single->individuals[0]));
    }
    extended->individualCount = static_cast<int>(all.size());
    ASSERT_TRUE(extendPositions(*extended, table).ok());
    ASSERT_TRUE(assignPositions(*whole, table).ok());
    EXPECT_EQ(extended->cellIndex1, whole->cellIndex1);
    EXPECT_EQ(extended->cellIndex2, whole->cellIndex2);
    EXPECT_EQ(extended->positionCount, whole->positionCount);
    for (int i = 0; i < whole->individualCount; ++i)
        for (int l = 0; l < 2; ++l) {
            EXPECT_EQ(extended->cell(i, l).index1, whole->cell(i, l).index1) << i << " " << l;
            EXPECT_EQ(extended->cell(i, l).index2, whole->cell(i, l).index2) << i << " " << l;
        }

    auto refusedExtended = makeData(first);
    ASSERT_TRUE(assignPositions(*refusedExtended, table).ok());
    auto offRow = makeData({{{104, 102}, {9, 13}}});
    refusedExtended->replaceIndividual(3, std::move(offRow->individuals[0]));
    refusedExtended->individualCount = 4;
    auto refusedWhole = makeData({first[0], first[1], first[2], {{104, 102}, {9, 13}}});
    const Status a = extendPositions(*refusedExtended, table, "allele ladder");
    const Status b = assignPositions(*refusedWhole, table, "allele ladder");
    ASSERT_FALSE(a.ok());
    ASSERT_FALSE(b.ok());
    EXPECT_EQ(a.message(), b.message());
}

// One locus; every case lists the records' genotypes, the row in order of first appearance with
// its counts, then the sorted row with its counts.
struct CatalogueCase {
    const char* name;
    std::vector<Genotype> records;
    std::vector<int> entered;
    std::vector<float> enteredCounts;
    std::vector<int> sorted;
    std::vector<float> sortedCounts;
};

TEST(BuildCatalogue, OrderAndCountsOfOneLocus) {
    const std::vector<CatalogueCase> cases = {
        {"first alleles before second alleles",
         {{160, 152}, {152, 150}},
         {160, 152, 150},
         {1, 2, 1},
         {150, 152, 160},
         {1, 2, 1}},
        {"same size as first and as second allele",
         {{150, 152}, {152, 150}},
         {150, 152},
         {2, 2},
         {150, 152},
         {2, 2}},
        {"undefined alleles neither entered nor counted",
         {{0, 0}, {0, 156}, {154, 0}, {156, 154}},
         {154, 156},
         {2, 2},
         {154, 156},
         {2, 2}},
        {"undefined first allele of the first record",
         {{0, 150}, {152, 152}},
         {152, 150},
         {2, 1},
         {150, 152},
         {1, 2}},
        {"every allele undefined", {{0, 0}, {0, 0}}, {}, {}, {}, {}},
        {"single size", {{200, 200}, {0, 200}}, {200}, {3}, {200}, {3}},
        {"sizes of five digits and more beside small ones",
         {{70000, 152}, {65535, 65536}, {152, 70000}, {999999, 65536}},
         {70000, 65535, 152, 999999, 65536},
         {2, 1, 2, 1, 2},
         {152, 65535, 65536, 70000, 999999},
         {2, 1, 2, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Genotype>> records;
        for (const auto& g : c.records) records.push_back({g});
        auto data = makeData(records);
        ASSERT_TRUE(buildCatalogue(*data).ok());
        EXPECT_EQ(sizesOf(*data, 0), c.entered);
        EXPECT_EQ(countsOf(*data, 0), c.enteredCounts);
        sortCatalogue(*data);
        EXPECT_EQ(sizesOf(*data, 0), c.sorted);
        EXPECT_EQ(countsOf(*data, 0), c.sortedCounts);
        for (int k = static_cast<int>(c.sorted.size()); k < MaxAllelesPerLocus; ++k) {
            EXPECT_EQ(data->catalogue.alleleValues[0][k], 0);
            EXPECT_EQ(data->catalogue.alleleCounts[0][k], 0.0f) << "undefined copies counted in slot " << k;
        }
        ASSERT_TRUE(assignPositions(*data, data->catalogue.alleleValues).ok());
        for (int i = 0; i < data->individualCount; ++i) {
            const GenotypeCell& cell = data->cell(i, 0);
            for (auto [allele, index] :
                 {std::pair{cell.allele1, cell.index1}, std::pair{cell.allele2, cell.index2}}) {
                if (allele == 0)
                    EXPECT_EQ(index, 0);
                else
                    EXPECT_EQ(data->catalogue.alleleValues[0][index], allele) << "record " << i;
            }
        }
    }
}

TEST(BuildCatalogue, RebuildClearsEveryLocusAndCountsUnusedSlots) {
    auto data = makeData({{{100, 102}, {0, 0}}, {{104, 100}, {0, 0}}}, {1, 0});
    ASSERT_TRUE(buildCatalogue(*data).ok());
    // A reload with other sizes: nothing of the first catalogue survives.
    data->at(0).genotypes[0] = {};
    data->at(0).genotypes[0].allele1 = 120;
    data->at(0).genotypes[0].allele2 = 120;
    data->at(1).genotypes[0].allele1 = 0;
    data->at(1).genotypes[0].allele2 = 0;
    data->at(1).genotypes[1].allele1 = 300;
    data->at(1).genotypes[1].allele2 = 302;
    ASSERT_TRUE(buildCatalogue(*data).ok());
    sortCatalogue(*data);
    EXPECT_EQ(sizesOf(*data, 0), (std::vector<int>{120}));
    EXPECT_EQ(countsOf(*data, 0), (std::vector<float>{2}));
    EXPECT_EQ(data->catalogue.alleleCounts[0][1], 0.0f);
    // A locus slot not in use is still catalogued.
    EXPECT_EQ(sizesOf(*data, 1), (std::vector<int>{300, 302}));
}

TEST(BuildCatalogue, EachLocusHasItsOwnSlots) {
    auto data = makeData({{{150, 152}, {152, 150}}, {{154, 150}, {150, 154}}});
    ASSERT_TRUE(buildCatalogue(*data).ok());
    EXPECT_EQ(sizesOf(*data, 0), (std::vector<int>{150, 154, 152}));
    EXPECT_EQ(countsOf(*data, 0), (std::vector<float>{2, 1, 1}));
    EXPECT_EQ(sizesOf(*data, 1), (std::vector<int>{152, 150, 154}));
    EXPECT_EQ(countsOf(*data, 1), (std::vector<float>{1, 2, 1}));
}

TEST(BuildCatalogue, MoreThanOneHundredSizesNamesLocusAndFile) {
    struct LimitCase {
        const char* name;
        int records;  // record i has allele1 = 100 + i and allele2 = 100
        int locus;    // the locus slot holding those sizes, the other one is 0/0
        int used;     // locusUsed of that slot
        bool ok;
    };
    const std::vector<LimitCase> cases = {
        {"exactly 100 sizes", 100, 1, 1, true},
        {"101 sizes at a used locus", 101, 1, 1, false},
        {"101 sizes at a locus slot not in use", 101, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<Genotype>> records;
        for (int i = 0; i < c.records; ++i) {
            std::vector<Genotype> cells(2, Genotype{0, 0});
            cells[c.locus] = {100 + i, 100};
            records.push_back(cells);
        }
        std::vector<int> used = {1, 1};
        used[c.locus] = c.used;
        auto data = makeData(records, used);
        data->locusNames[0] = "Alpha";
        data->locusNames[1] = "Beta";
        // The 101st size is met in record 100, which comes from the offspring file.
        const Status status =
            buildCatalogue(*data, {{0, "project/parents.txt"}, {60, "project/offspring.txt"}});
        EXPECT_EQ(status.ok(), c.ok) << status.message();
        if (c.ok) {
            EXPECT_EQ(sizesOf(*data, c.locus).size(), 100u);
            continue;
        }
        const std::string& message = status.message();
        EXPECT_NE(message.find(c.locus == 0 ? "Alpha" : "Beta"), std::string::npos) << message;
        EXPECT_EQ(message.find(c.locus == 0 ? "Beta" : "Alpha"), std::string::npos) << message;
        EXPECT_NE(message.find("project/offspring.txt"), std::string::npos) << message;
        EXPECT_EQ(message.find("project/parents.txt"), std::string::npos) << message;
    }
}

TEST(BuildCatalogue, TooManySizesInTheSecondAllelesNamesTheirFile) {
    // 60 distinct first alleles from the parents, then 41 more second alleles from the offspring.
    std::vector<std::vector<Genotype>> records;
    for (int i = 0; i < 60; ++i) records.push_back({{200 + i, 200}});
    for (int i = 0; i < 41; ++i) records.push_back({{200, 400 + i}});
    auto data = makeData(records);
    const Status status = buildCatalogue(*data, {{0, "p.txt"}, {60, "o.txt"}});
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find("L1"), std::string::npos);
    EXPECT_NE(status.message().find("o.txt"), std::string::npos) << status.message();
}

TEST(ReportCatalogue, ByteForByte) {
    struct ReportCase {
        const char* name;
        std::vector<std::vector<Genotype>> records;
        std::vector<int> used;
        std::string expected;  // after the title and its empty line
    };
    std::vector<std::vector<Genotype>> floats;
    // 27 copies of 150 and 2 of 152 among 29 defined copies: 27/29 as a float prints 0.931035.
    for (int i = 0; i < 13; ++i) floats.push_back({{150, 150}});
    floats.push_back({{150, 152}});
    floats.push_back({{0, 152}});
    const std::vector<ReportCase> cases = {
        {"two sizes",
         {{{150, 152}}, {{150, 150}}},
         {},
         "L1\t150\t152\t\r\nfrequency\t0.75\t0.25\t\r\nsum total\t1\r\n\r\n"},
        {"float frequencies",
         floats,
         {},
         "L1\t150\t152\t\r\nfrequency\t0.931035\t0.0689655\t\r\nsum total\t1\r\n\r\n"},
        {"frequencies over the defined copies only",
         {{{150, 0}}, {{0, 0}}, {{152, 152}}},
         {},
         "L1\t150\t152\t\r\nfrequency\t0.333333\t0.666667\t\r\nsum total\t1\r\n\r\n"},
        {"every allele undefined",
         {{{0, 0}, {100, 104}}, {{0, 0}, {104, 108}}},
         {},
         "L1\t\r\nfrequency\t\r\nsum total\t0\r\n\r\n"
         "L2\t100\t104\t108\t\r\nfrequency\t0.25\t0.5\t0.25\t\r\nsum total\t1\r\n\r\n"},
        {"loci not in use are not reported",
         {{{100, 102}, {7, 9}, {200, 200}}},
         {0, 0, 1},
         "L3\t200\t\r\nfrequency\t1\t\r\nsum total\t1\r\n\r\n"},
        {"no locus in use", {{{100, 102}}}, {0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = makeData(c.records, c.used);
        ASSERT_TRUE(buildCatalogue(*data).ok());
        sortCatalogue(*data);
        ASSERT_TRUE(assignPositions(*data, data->catalogue.alleleValues).ok());
        EXPECT_EQ(report(*data), std::string("LIST OF ALLELES FOR EACH LOCUS\r\n\r\n") + c.expected);
    }
}

TEST(ReportCatalogue, WritesTheGivenTitle) {
    auto data = makeData({{{150, 152}}});
    ASSERT_TRUE(buildCatalogue(*data).ok());
    sortCatalogue(*data);
    for (const char* title : {InputCatalogueTitle, OffspringCatalogueTitle}) {
        EXPECT_EQ(
            report(*data, title),
            std::string(title) + "\r\n\r\nL1\t150\t152\t\r\nfrequency\t0.5\t0.5\t\r\nsum total\t1\r\n\r\n");
    }
    EXPECT_STREQ(InputCatalogueTitle, "LIST OF ALLELES OF INPUT GENOTYPES");
    EXPECT_STREQ(OffspringCatalogueTitle, "LIST OF ALLELES OF OFFSPRING (last iteration)");
}

}  // namespace
}  // namespace kivra
