#include "results/locus_statistics_results.h"

#include <gtest/gtest.h>

#include "locus_statistics/genotype_sets.h"
#include "locus_statistics/statistics_tables.h"
#include "support/test_files.h"

namespace kivra::results {
namespace {

// Parents: L1 in Hardy-Weinberg proportions, L2 without a heterozygote (F_null 1: flagged).
void writeTable(const test::TempDir& dir) {
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1 L2\n");
    files.parentsFile =
        dir.write("parents.txt", "P1 100102 200200\nP2 100104 200200\nP3 102104 202202\nP4 104104 202202\n");
    files.offspringFile = dir.write("offspring.txt", "O1 100102 200202\nO2 000000 200200\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    dir.write(LocusStatisticsFileName, locusStatisticsTable(sets));
}

TEST(LocusStatisticsResults, SetsLociAndFlags) {
    test::TempDir dir;
    writeTable(dir);
    const auto reading = readLocusStatistics(dir.path().string());
    ASSERT_EQ(reading.message(), "");
    ASSERT_TRUE(reading.value().has_value());
    const LocusStatisticsResults& r = *reading.value();
    EXPECT_EQ(r.columns.front(), "genotypes");
    EXPECT_EQ(r.columns.back(), "flags");
    ASSERT_EQ(r.rows.size(), 6u);  // two loci and "combined", twice
    ASSERT_EQ(r.sets.size(), 2u);
    EXPECT_EQ(r.sets[0].genotypes, "parents");
    EXPECT_EQ(r.sets[1].genotypes, "offspring");
    ASSERT_EQ(r.sets[0].loci.size(), 2u);
    EXPECT_EQ(r.sets[0].loci[0].locus, "L1");
    EXPECT_NEAR(*r.sets[0].loci[0].PIC, 1 - 0.375 - 0.375 * 0.375 + 0.0703125, 1e-6);
    EXPECT_FALSE(r.sets[0].loci[0].flagged());
    EXPECT_TRUE(r.sets[0].loci[1].nullAllele);
    EXPECT_EQ(r.rows[1].back(), "F_null");
    EXPECT_EQ(r.flaggedRows, (std::vector<bool>{false, true, false, false, false, false}));
    EXPECT_EQ(figureOf(r.sets[0].loci[0], LocusFigure::NE_PP), r.sets[0].loci[0].NE_PP);
    EXPECT_EQ(figureOf(r.sets[0].loci[0], LocusFigure::PIC), r.sets[0].loci[0].PIC);
}

TEST(LocusStatisticsResults, MissingTableIsNoError) {
    test::TempDir dir;
    const auto reading = readLocusStatistics(dir.path().string());
    ASSERT_TRUE(reading.ok());
    EXPECT_FALSE(reading.value().has_value());
}

TEST(LocusStatisticsResults, DamagedTablesAreNamedWithTheLine) {
    const std::string header = "genotypes\tlocus\tPIC\tNE_PP\tHW_p\tF_null\n";
    const std::pair<std::string, std::string> cases[] = {
        {"", "Locus statistics.tsv is empty."},
        {"genotypes\tlocus\tNE_PP\tHW_p\tF_null\n", "Locus statistics.tsv, line 1: no column \"PIC\""},
        {header + "parents\tL1\t0.5\t0.2\t0.3\n", "Locus statistics.tsv, line 2: 5 cells for 6 columns"},
        {header + "parents\tL1\t0.5\t0.2\t0.3\t0.1\nparents\tL2\thigh\t0.2\t0.3\t0.1\n",
         "Locus statistics.tsv, line 3: a figure that is not a number"},
    };
    for (const auto& [text, error] : cases) {
        test::TempDir dir;
        dir.write(LocusStatisticsFileName, text);
        const auto reading = readLocusStatistics(dir.path().string());
        EXPECT_FALSE(reading.ok()) << text;
        EXPECT_EQ(reading.message(), error) << text;
    }
}

TEST(LocusStatisticsResults, FlagsUseTheNumberOfLociOfTheirSet) {
    // HW_p 0.03 is not below 0.05 / 2 in the set of two loci, but below 0.05 in the set of one.
    test::TempDir dir;
    dir.write(LocusStatisticsFileName,
              "genotypes\tlocus\tPIC\tNE_PP\tHW_p\tF_null\n"
              "parents\tA\t0.5\t0.2\t0.03\t0\n"
              "parents\tB\t0.5\t0.2\t0.5\t0\n"
              "offspring\tA\t0.5\t0.2\t0.03\t0\n");
    const auto reading = readLocusStatistics(dir.path().string());
    ASSERT_EQ(reading.message(), "");
    ASSERT_TRUE(reading.value().has_value());
    EXPECT_FALSE(reading.value()->sets[0].loci[0].hardyWeinberg);
    EXPECT_TRUE(reading.value()->sets[1].loci[0].hardyWeinberg);
}

}  // namespace
}  // namespace kivra::results
