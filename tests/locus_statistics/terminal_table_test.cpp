#include "locus_statistics/terminal_table.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

GenotypeSetStatistics twoLoci() {
    GenotypeSetStatistics set;
    set.name = "parents";
    set.source = "parents.txt";
    set.individuals = 6000;
    LocusStatistics a;
    a.locus = "Alpha";
    a.k = 12;
    a.n = 6000;
    a.Ho = 0.8, a.He = 0.81, a.PIC = 0.79, a.NE_1P = 0.45, a.NE_PP = 0.0012;
    a.HW_p = 0.3, a.HW_test = HardyWeinbergTest::ChiSquare, a.F_null = -0.0001;
    LocusStatistics b;
    b.locus = "B";
    b.k = 3;
    b.n = 5990;
    b.missing = 10;
    b.Ho = 0.4, b.He = 0.6, b.PIC = 0.5, b.NE_1P = 0.8, b.NE_PP = 0.6;
    b.HW_p = 0.001, b.HW_test = HardyWeinbergTest::Exact, b.F_null = 0.2;
    set.loci = {a, b};
    set.combined.n = 5990;
    set.combined.missing = 10;
    set.combined.k = 7.5, set.combined.Ho = 0.6, set.combined.He = 0.705;
    set.combined.NE_1P = 0.36, set.combined.NE_PP = 0.00072;
    return set;
}

TEST(TerminalTable, AlignedWithFlagsAndTests) {
    EXPECT_EQ(
        terminalTable(twoLoci(), 5),
        "parents: 6000 individuals (parents.txt), 2 loci\n"
        "locus       k     n  missing     Ho     He    PIC  NE_1P     NE_PP      HW_p  F_null  flags\n"
        "Alpha      12  6000        0  0.800  0.810  0.790  0.450  1.20e-03  0.3000 c   0.000\n"
        "B           3  5990       10  0.400  0.600  0.500  0.800     0.600  1.00e-03   0.200  F_null HW\n"
        "combined  7.5  5990       10  0.600  0.705         0.360  7.20e-04\n"
        "Flagged (F_null above 0.05, or HW_p below 0.05/2 = 0.025): B\n"
        "HW_p: exact test by Markov chain (seed 5); c: chi-square test with pooled classes (loci of more "
        "than 5000 typed individuals).\n");
}

TEST(TerminalTable, LocusWithoutFigures) {
    GenotypeSetStatistics set;
    set.name = "offspring";
    set.source = "o.txt";
    LocusStatistics l;
    l.locus = "L";
    set.loci = {l};
    const std::string table = terminalTable(set, 1);
    EXPECT_NE(table.find("\nL         0  0        0   -   -    -      -      -     -       -\n"),
              std::string::npos)
        << table;
    EXPECT_NE(table.find("\ncombined  -  0        0   -   -           -      -\n"), std::string::npos)
        << table;
    EXPECT_NE(table.find("No locus flagged (F_null above 0.05, or HW_p below 0.05/1 = 0.05).\n"),
              std::string::npos);
}

}  // namespace
}  // namespace kivra
