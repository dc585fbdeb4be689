#include "locus_statistics/locus_statistics.h"

#include <gtest/gtest.h>

#include "locus_statistics/genotype_sets.h"
#include "support/test_files.h"

namespace kivra {
namespace {

// A small set worked by hand. Locus L1: 100/100, 100/102, 102/104, 104/104, so p = 3/8, 2/8, 3/8 and two
// heterozygotes in four; locus L2: 200/200, 200/200, 202/202, 202/202, p = 1/2, 1/2 and none.
// The offspring: one typed at both loci, one missing at L1.
struct HandWorkedSet : ::testing::Test {
    test::TempDir dir;
    GenotypeSetFiles files;
    std::vector<GenotypeSetStatistics> sets;

    void SetUp() override {
        files.lociFile = dir.write("loci.txt", "L1 L2\n");
        files.parentsFile = dir.write("parents.txt",
                                      "P1 100100 200200\nP2 100102 200200\n"
                                      "P3 102104 202202\nP4 104104 202202\n");
        files.offspringFile = dir.write("offspring.txt", "O1 100102 200202\nO2 000000 200200\n");
        ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
        ASSERT_EQ(sets.size(), 2u);
    }
};

TEST_F(HandWorkedSet, DiversityOfEachLocus) {
    const LocusStatistics& l1 = sets[0].loci[0];
    EXPECT_EQ(l1.locus, "L1");
    EXPECT_EQ(l1.k, 3);
    EXPECT_EQ(l1.n, 4);
    EXPECT_EQ(l1.missing, 0);
    EXPECT_DOUBLE_EQ(*l1.Ho, 2.0 / 4.0);
    const double a2 = (9.0 + 4.0 + 9.0) / 64.0, a4 = (81.0 + 16.0 + 81.0) / 4096.0;
    EXPECT_DOUBLE_EQ(*l1.He, 8.0 / 7.0 * (1.0 - a2));  // = 0.75
    EXPECT_DOUBLE_EQ(*l1.He, 0.75);
    // 1 - sum p_i^2 - sum_{i<j} 2 p_i^2 p_j^2, pair by pair.
    const double p1 = 3.0 / 8, p2 = 2.0 / 8, p3 = 3.0 / 8;
    const double pairs = 2 * (p1 * p1 * p2 * p2 + p1 * p1 * p3 * p3 + p2 * p2 * p3 * p3);
    EXPECT_DOUBLE_EQ(*l1.PIC, 1.0 - a2 - pairs);
    EXPECT_DOUBLE_EQ(*l1.PIC, 1.0 - a2 - a2 * a2 + a4);
    EXPECT_DOUBLE_EQ(*l1.F_null, (0.75 - 0.5) / (0.75 + 0.5));  // 0.2

    const LocusStatistics& l2 = sets[0].loci[1];
    EXPECT_EQ(l2.k, 2);
    EXPECT_DOUBLE_EQ(*l2.Ho, 0.0);
    EXPECT_DOUBLE_EQ(*l2.He, 8.0 / 7.0 * 0.5);
    EXPECT_DOUBLE_EQ(*l2.PIC, 1.0 - 0.5 - 2 * 0.25 * 0.25);
    EXPECT_DOUBLE_EQ(*l2.F_null, 1.0);  // no heterozygote at all
}

TEST_F(HandWorkedSet, NonExclusionOfEachLocus) {
    const LocusStatistics& l1 = sets[0].loci[0];
    const double a2 = 22.0 / 64, a3 = 62.0 / 512, a4 = 178.0 / 4096, a5 = (243.0 + 32 + 243) / 32768,
                 a6 = (729.0 + 64 + 729) / 262144;
    EXPECT_NEAR(*l1.NE_1P, 1 - (1 - 4 * a2 + 2 * a2 * a2 + 4 * a3 - 3 * a4), 1e-15);
    EXPECT_NEAR(*l1.NE_2P, 1 - (1 - 2 * a2 + a3 + 2 * a4 - 3 * a5 - 2 * a2 * a2 + 3 * a2 * a3), 1e-15);
    EXPECT_NEAR(*l1.NE_PP, 1 - (1 + 4 * a4 - 4 * a5 - 3 * a6 - 8 * a2 * a2 + 8 * a2 * a3 + 2 * a3 * a3),
                1e-15);
    EXPECT_NEAR(*l1.NE_I, 2 * a2 * a2 - a4, 1e-15);
    EXPECT_NEAR(*l1.NE_SI, 0.25 + 0.5 * a2 + 0.5 * a2 * a2 - 0.25 * a4, 1e-15);
}

TEST_F(HandWorkedSet, HardyWeinbergOfALocusWithoutHeterozygote) {
    // With four copies of each allele the tables are 2/0/2, 1/2/1 and 0/4/0, of probabilities
    // proportional to 2^H / prod a! = 1/4, 2 and 2/3: the observed 2/0/2 has p = (1/4) / (35/12) = 3/35.
    const LocusStatistics& l2 = sets[0].loci[1];
    EXPECT_EQ(l2.HW_test, HardyWeinbergTest::Exact);
    EXPECT_NEAR(*l2.HW_p, 3.0 / 35.0, 0.01);
}

TEST_F(HandWorkedSet, CombinedRow) {
    const CombinedStatistics& c = sets[0].combined;
    const LocusStatistics& l1 = sets[0].loci[0];
    const LocusStatistics& l2 = sets[0].loci[1];
    EXPECT_DOUBLE_EQ(*c.k, 2.5);
    EXPECT_DOUBLE_EQ(*c.Ho, 0.25);
    EXPECT_DOUBLE_EQ(*c.He, (0.75 + 4.0 / 7.0) / 2);
    EXPECT_DOUBLE_EQ(*c.NE_1P, *l1.NE_1P * *l2.NE_1P);
    EXPECT_DOUBLE_EQ(*c.NE_PP, *l1.NE_PP * *l2.NE_PP);
    EXPECT_DOUBLE_EQ(*c.NE_SI, *l1.NE_SI * *l2.NE_SI);
    EXPECT_EQ(c.n, 4);
    EXPECT_EQ(c.missing, 0);
    EXPECT_EQ(sets[0].individuals, 4);
}

TEST_F(HandWorkedSet, OffspringBlockCountsMissingGenotypes) {
    const GenotypeSetStatistics& o = sets[1];
    EXPECT_EQ(o.name, "offspring");
    EXPECT_EQ(o.individuals, 2);
    EXPECT_EQ(o.loci[0].n, 1);
    EXPECT_EQ(o.loci[0].missing, 1);
    EXPECT_EQ(o.loci[0].k, 2);
    EXPECT_DOUBLE_EQ(*o.loci[0].Ho, 1.0);
    EXPECT_DOUBLE_EQ(*o.loci[0].He, 2.0 / 1.0 * 0.5);  // one individual: 2n / (2n - 1) = 2
    EXPECT_EQ(o.loci[1].n, 2);
    EXPECT_EQ(o.combined.n, 1);
    EXPECT_EQ(o.combined.missing, 1);
}

TEST(LocusStatistics, LocusWithoutTypedIndividualHasNoFigures) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1 L2\n");
    files.sampleFile = dir.write("sample.txt", "S1 000000 200202\nS2 000000 202202\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    const LocusStatistics& l1 = sets[0].loci[0];
    EXPECT_EQ(sets[0].name, "sample");
    EXPECT_EQ(l1.n, 0);
    EXPECT_EQ(l1.missing, 2);
    EXPECT_FALSE(l1.Ho || l1.He || l1.PIC || l1.NE_1P || l1.NE_PP || l1.HW_p || l1.F_null);
    EXPECT_EQ(l1.HW_test, HardyWeinbergTest::None);
    // The combined row stands on the typed loci only.
    EXPECT_DOUBLE_EQ(*sets[0].combined.k, 2.0);
    EXPECT_DOUBLE_EQ(*sets[0].combined.NE_1P, *sets[0].loci[1].NE_1P);
    EXPECT_EQ(sets[0].combined.n, 0);
    EXPECT_EQ(sets[0].combined.missing, 2);
}

TEST(LocusStatistics, MonomorphicLocus) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1\n");
    files.parentsFile = dir.write("parents.txt", "P1 150150\nP2 150150\nP3 150150\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    const LocusStatistics& l = sets[0].loci[0];
    EXPECT_DOUBLE_EQ(*l.He, 0.0);
    EXPECT_DOUBLE_EQ(*l.PIC, 0.0);
    for (double ne : {*l.NE_1P, *l.NE_2P, *l.NE_PP, *l.NE_I, *l.NE_SI}) EXPECT_DOUBLE_EQ(ne, 1.0);
    EXPECT_DOUBLE_EQ(*l.HW_p, 1.0);      // a single possible table
    EXPECT_FALSE(l.F_null.has_value());  // no heterozygosity to compare
}

TEST(LocusStatistics, GroupSeparatorsAreNoIndividuals) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1\n");
    files.parentsFile = dir.write("parents.txt", "* P1 150152 * P2 152152\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    EXPECT_EQ(sets[0].individuals, 2);
    EXPECT_EQ(sets[0].loci[0].n, 2);
    EXPECT_EQ(sets[0].loci[0].missing, 0);
}

TEST(LocusStatistics, MalesAndFemalesAreOneSetOfParents) {
    test::TempDir dir;
    GenotypeSetFiles files;
    files.lociFile = dir.write("loci.txt", "L1\n");
    files.malesFile = dir.write("males.txt", "M1 150152\n");
    files.femalesFile = dir.write("females.txt", "F1 152154\nF2 154154\n");
    std::vector<GenotypeSetStatistics> sets;
    ASSERT_TRUE(computeLocusStatistics(files, {}, sets).ok());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].name, "parents");
    EXPECT_EQ(sets[0].source, files.malesFile + " and " + files.femalesFile);
    EXPECT_EQ(sets[0].loci[0].n, 3);
    EXPECT_EQ(sets[0].loci[0].k, 3);
}

TEST(LocusStatistics, FlagsNullAllelesAndDeparturesFromHardyWeinberg) {
    struct Case {
        std::optional<double> fNull, hwP;
        int loci;
        bool nullAllele, hardyWeinberg;
    };
    const Case cases[] = {
        {0.05, 0.5, 10, false, false},   // at the level: not above
        {0.0501, 0.5, 10, true, false},  // above
        {-0.2, 0.004, 10, false, true},  // below 0.05 / 10
        {0.0, 0.005, 10, false, false},  // at 0.05 / 10: not below
        {0.0, 0.04, 1, false, true},     // one locus: 0.05
        {std::nullopt, std::nullopt, 3, false, false},
    };
    for (const Case& c : cases) {
        LocusStatistics l;
        l.F_null = c.fNull;
        l.HW_p = c.hwP;
        const LocusFlags f = locusFlags(l, c.loci);
        EXPECT_EQ(f.nullAllele, c.nullAllele) << c.fNull.value_or(-1);
        EXPECT_EQ(f.hardyWeinberg, c.hardyWeinberg) << c.hwP.value_or(-1) << " " << c.loci;
    }
}

TEST(LocusStatistics, SameSeedSameFiguresWhateverTheOtherLoci) {
    test::TempDir dir;
    GenotypeSetFiles one, two;
    one.lociFile = dir.write("one.txt", "L1\n");
    one.parentsFile = dir.write("p1.txt", "A 100100 B 100100 C 100102 D 102102 E 102102 F 104104\n");
    two.lociFile = dir.write("two.txt", "L0 L1\n");
    two.parentsFile =
        dir.write("p2.txt",
                  "A 300300 100100 B 300302 100100 C 300300 100102 D 302302 102102 E 300302 102102 "
                  "F 300300 104104\n");
    std::vector<GenotypeSetStatistics> a, b, c;
    ASSERT_TRUE(computeLocusStatistics(one, {}, a).ok());
    ASSERT_TRUE(computeLocusStatistics(two, {}, b).ok());
    StatisticsSettings other;
    other.seed = 99;
    ASSERT_TRUE(computeLocusStatistics(one, other, c).ok());
    EXPECT_EQ(*a[0].loci[0].HW_p, *b[0].loci[1].HW_p);
    EXPECT_NE(*a[0].loci[0].HW_p, *c[0].loci[0].HW_p);
    EXPECT_NEAR(*a[0].loci[0].HW_p, *c[0].loci[0].HW_p, 0.02);
}

}  // namespace
}  // namespace kivra
