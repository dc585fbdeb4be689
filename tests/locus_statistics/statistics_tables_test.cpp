#include "locus_statistics/statistics_tables.h"

#include <gtest/gtest.h>

#include "locus_statistics/genotype_sets.h"
#include "support/test_files.h"

namespace kivra {
namespace {

std::vector<GenotypeSetStatistics> statistics(const test::TempDir& dir) {
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1 L2\n");
    files.parentsFile = dir.write("parents.txt", "P1 100102 200200\nP2 102102 200200\n");
    files.offspringFile = dir.write("offspring.txt", "O1 000000 200200\n");
    std::vector<GenotypeSetStatistics> sets;
    EXPECT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    return sets;
}

TEST(StatisticsTables, LocusTableLayout) {
    test::TempDir dir;
    const std::string table = locusStatisticsTable(statistics(dir));
    // L1: sizes 100 (1 copy) and 102 (3 copies); one heterozygote in two. L2: monomorphic. The offspring
    // are not typed at L1.
    const std::string expected =
        "genotypes\tlocus\tk\tn\tmissing\tHo\tHe\tPIC\tNE_1P\tNE_2P\tNE_PP\tNE_I\tNE_SI\tHW_p\tHW_test\tF_"
        "null\n"
        "parents\tL1\t2\t2\t0\t0.5\t0.5\t0.304688\t0.929688\t0.847656\t0.76123\t0.460938\t0."
        "677734\t1\texact\t0\n"
        "parents\tL2\t1\t2\t0\t0\t0\t0\t1\t1\t1\t1\t1\t1\texact\t\n"
        "parents\tcombined\t1.5\t2\t0\t0.25\t0.25\t\t0.929688\t0.847656\t0.76123\t0.460938\t0.677734\t\t\t\n"
        "offspring\tL1\t0\t0\t1\t\t\t\t\t\t\t\t\t\t\t\n"
        "offspring\tL2\t1\t1\t0\t0\t0\t0\t1\t1\t1\t1\t1\t1\texact\t\n"
        "offspring\tcombined\t1\t0\t1\t0\t0\t\t1\t1\t1\t1\t1\t\t\t\n";
    EXPECT_EQ(table, expected);
    EXPECT_EQ(table.find('\r'), std::string::npos);
}

TEST(StatisticsTables, AlleleFrequencyTableLayout) {
    test::TempDir dir;
    EXPECT_EQ(alleleFrequencyTable(statistics(dir)),
              "genotypes\tlocus\tsize\tcount\tfrequency\n"
              "parents\tL1\t100\t1\t0.25\n"
              "parents\tL1\t102\t3\t0.75\n"
              "parents\tL2\t200\t4\t1\n"
              "offspring\tL2\t200\t2\t1\n");
}

TEST(StatisticsTables, ColumnNames) {
    const std::vector<std::string> expected = {"genotypes", "locus", "k",       "n",     "missing", "Ho",
                                               "He",        "PIC",   "NE_1P",   "NE_2P", "NE_PP",   "NE_I",
                                               "NE_SI",     "HW_p",  "HW_test", "F_null"};
    EXPECT_EQ(locusStatisticsColumns(), expected);
}

}  // namespace
}  // namespace kivra
