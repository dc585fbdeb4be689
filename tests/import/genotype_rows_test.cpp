/*
 * Checks how the rows of a parsed table become individuals with a role, a sex and a genotype for
 * each locus. readRows takes the three steps in order: split the text into cells, learn from the
 * header what each column holds, then read the rows by that layout. The tests look at the values
 * read or, for refused input, at the start of the message.
 */
#include "import/genotype_rows.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

// A refused header and a refused row come back through the same status, so the cases below can
// test either. A text that cannot be split is a mistake in the test and is reported as a failure
// here.
Status readRows(const std::string& text, GenotypeTable& out, const MissingCodes& missing = {}) {
    DelimitedTable table;
    EXPECT_TRUE(parseDelimitedTable(text, "t.csv", table).ok());
    LayoutOptions options;
    options.missing = missing;
    // Role is looked for only in the second column and Sex only in the third, spelled exactly so;
    // the size checks keep short headers from being read past their end.
    if (table.header.cells.size() > 1 && table.header.cells[1] == "Role") options.roleColumn = "Role";
    if (table.header.cells.size() > 2 && table.header.cells[2] == "Sex") options.sexColumn = "Sex";
    TableLayout layout;
    if (Status st = analyseHeader(table, options, layout); !st) return st;
    return readGenotypeRows(table, layout, options.missing, out);
}

TEST(GenotypeRows, ReadsSizesMissingCodesRolesAndSexes) {
    GenotypeTable t;
    ASSERT_TRUE(readRows("ID,Role,Sex,L1a,L1b,L2\n"
                         "P1,Parent,male,152,156,110/114\n"
                         "P2,p,2,152.4,156,-9/-9\n"
                         "O1,OFFSPRING,,NA,na,0/0\n"
                         "O2,o,x,?,,  110 | 118 \n",
                         t)
                    .ok());
    // L1a and L1b are the two allele columns of one locus L1, while L2 holds both alleles in one
    // cell, split at "/" or "|".
    ASSERT_EQ(t.locusNames, (std::vector<std::string>{"L1", "L2"}));
    ASSERT_EQ(t.individuals.size(), 4u);
    EXPECT_EQ(t.individuals[0].sex, ImportSex::Male);
    EXPECT_EQ(t.individuals[1].sex, ImportSex::Female);
    // Sizes are kept as written; nothing is rounded while reading.
    EXPECT_EQ(t.individuals[1].genotypes[0].allele1, 152.4);
    EXPECT_TRUE(t.individuals[1].genotypes[1].missing());  // -9/-9
    EXPECT_EQ(t.individuals[2].role, ImportRole::Offspring);
    EXPECT_EQ(t.individuals[3].sex, ImportSex::None);  // an offspring's sex is not read
    // NA and na both count as missing, so case does not matter.
    EXPECT_TRUE(t.individuals[2].genotypes[0].missing());
    EXPECT_EQ(t.individuals[3].genotypes[1].allele2, 118);
    // Row numbers count the header as row 1, so the fourth individual is in row 5.
    EXPECT_EQ(t.individuals[3].row, 5);
}

TEST(GenotypeRows, ChosenMissingCodes) {
    GenotypeTable t;
    MissingCodes missing;
    // A chosen list replaces codes such as NA, which is refused below, but zeros (here 000 and 0)
    // and empty cells still mean missing. The code x also matches X.
    missing.codes = {"x"};
    ASSERT_TRUE(readRows("ID,L1a,L1b\nO1,X,x\nO2,000,0\n", t, missing).ok());
    EXPECT_TRUE(t.individuals[0].genotypes[0].missing());
    EXPECT_TRUE(t.individuals[1].genotypes[0].missing());
    EXPECT_EQ(readRows("ID,L1a,L1b\nO1,NA,NA\n", t, missing).message(),
              "t.csv row 2, column 2 (L1a): 'NA' is neither an allele size nor a missing code (x, empty)");
}

TEST(GenotypeRows, RefusalsNameRowColumnAndCell) {
    // Each message needs to be given only as far as it matters for the case, since just its
    // beginning is compared.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"ID,L1a,L1b\nP1,152,15x\n",
         "t.csv row 2, column 3 (L1b): '15x' is neither an allele size nor a missing code (0, -9, NA, ?, "
         "empty)"},
        {"ID,L1a,L1b\nP1,152,-4\n", "t.csv row 2, column 3 (L1b): '-4' is neither an allele size"},
        {"ID,L1\nP1,110.3/10000000022.2\n",
         "t.csv row 2, column 2 (L1): '110.3/10000000022.2' is larger than any allele size a genotype can "
         "hold "
         "(9999)"},
        {"ID,L1a,L1b\nP1,152,NA\n",
         "t.csv row 2, locus L1 (column 2 (L1a)): one of the two alleles is missing; a genotype has both "
         "alleles "
         "or none"},
        {"ID,L1\nP1,152/0\n", "t.csv row 2, locus L1 (column 2 (L1)): one of the two alleles is missing"},
        {"ID,L1\nP1,152/160\nP2,152\n",
         "t.csv row 3, column 2 (L1): '152' holds one value; locus L1 is written"},
        {"ID,L1\nP1,152/16o\n",
         "t.csv row 2, column 2 (L1): '152/16o', allele '16o' is neither an allele size"},
        {"ID,Role,L1\nP1,adult,152/160\n", "t.csv row 2, column 2 (Role): 'adult' is not a role"},
        {"ID,Role,Sex,L1\nP1,P,U,152/160\n", "t.csv row 2, column 3 (Sex): 'U' is not the sex of a parent"},
        {"ID,L1\nP1,152/160\nP1,152/156\n",
         "t.csv row 3, column 1 (ID): 'P1' is an identifier already used in row 2"},
        {"ID,L1\n*P1,152/160\n",
         "t.csv row 2, column 1 (ID): '*P1' is not an identifier: it starts with '*'"},
        {"ID,L1\n\"P 1\",152/160\n",
         "t.csv row 2, column 1 (ID): 'P 1' is not an identifier: it contains a blank"},
        {"ID,L1\n,152/160\n", "t.csv row 2, column 1 (ID): '' is an empty identifier"},
        {"ID,L1a,L1b\nP1,152\n", "t.csv row 2 has 2 cells, the header has 3"},
        {"ID,L1a,L1b\nP1,152,156,7\n", "t.csv row 2 has 4 cells, the header has 3 (extra cell '7')"},
    };
    for (const auto& c : cases) {
        GenotypeTable t;
        const Status st = readRows(c.text, t);
        // Cuts the message to the length of the expected text; a message shorter than that still
        // fails.
        EXPECT_EQ(st.message().substr(0, std::string(c.message).size()), c.message) << c.text;
    }
    // Spare cells are refused only when they hold something, as the 7 above does; trailing
    // delimiters alone do no harm.
    GenotypeTable t;
    EXPECT_TRUE(readRows("ID,L1a,L1b\nP1,152,156,,\n", t).ok());  // empty cells past the header
}

}  // namespace
}  // namespace kivra
