/*
 * Feeds short genotype texts, split into tokens, to the functions that build input warnings, and
 * compares the whole text they return. An empty result means there is nothing to warn about. The
 * expected texts fix the counting, the choice of the example shown and the wording for one or
 * several genotypes.
 */
#include "input/input_warnings.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

// With one locus a record is an identifier plus one genotype, so "P1 100102 *b P1 100102" holds
// two records named P1 when separators are recognised. With the flag false, "*" is itself an
// identifier and can repeat. The last case repeats seven identifiers: five are listed and the rest
// become "and 2 more".
TEST(InputWarnings, RepeatedIdentifiersOfAParentalFile) {
    const struct {
        const char* file;
        bool separators;
        const char* expected;
    } cases[] = {
        {"P1 100102\nP2 100102\n", true, ""},
        {"P1 100102\nP2 100102\nP1 104106\n", true,
         "Warning: in file p.txt an identifier stands for more than one record: P1 (2 times)"},
        {"P1 100102\n*b\nP1 100102\n*c\nP1 100102\nP2 1\nP2 2\n", true,
         "Warning: in file p.txt an identifier stands for more than one record: P1 (3 times), P2 (2 times)"},
        {"* 100102\n* 100102\n", false,
         "Warning: in file p.txt an identifier stands for more than one record: * (2 times)"},
        {"*a\n*a\nP1 100102\n", true, ""},  // separators are not records
        {"A 1 A 1 B 1 B 1 C 1 C 1 D 1 D 1 E 1 E 1 F 1 F 1 G 1 G 1", true,
         "Warning: in file p.txt an identifier stands for more than one record: A (2 times), B (2 times), C "
         "(2 "
         "times), D (2 times), E (2 times), and 2 more"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(repeatedIdentifierWarning("p.txt", splitTokens(c.file), 1, c.separators), c.expected)
            << c.file;
}

// White space alone yields no token, which is what triggers this warning; one record is enough to
// silence it.
TEST(InputWarnings, AnOffspringFileWithoutRecord) {
    EXPECT_EQ(noOffspringWarning("o.txt", splitTokens(" \r\n")),
              "Warning: offspring file o.txt holds no record: there is no offspring to allocate");
    EXPECT_EQ(noOffspringWarning("o.txt", splitTokens("O1 100102")), "");
}

// The message counts each genotype of another length but describes the first one found. With 3
// digits, 9698 splits into 9 and 698, because the last three digits go to the second allele.
TEST(InputWarnings, OffspringGenotypesOfAnotherDigitCount) {
    const TokenList names = splitTokens("A B");
    const struct {
        const char* file;
        int digits;
        const char* expected;
    } cases[] = {
        {"O1 152160 150158\nO2 000000 150158\n", 3, ""},
        {"O1 0000 00000000\n", 3, ""},  // undefined genotypes read alike at any length
        {"O1 152160 9698\n", 3,
         "Warning: in file o.txt, 1 genotype is not written with 3 digits an allele, as the run's first "
         "genotype is; the first, record O1, locus B: 9698 is read as 9 and 698"},
        {"O1 152160 150158\nO2 01520160 1020\n", 3,
         "Warning: in file o.txt, 2 genotypes are not written with 3 digits an allele, as the run's first "
         "genotype is; the first, record O2, locus A: 01520160 is read as 1520 and 160"},
        {"O1 9698 150158\n", 2,
         "Warning: in file o.txt, 1 genotype is not written with 2 digits an allele, as the run's first "
         "genotype is; the first, record O1, locus B: 150158 is read as 1501 and 58"},
        {"O1 152160 9698\n", 0, ""},  // no run digit count: nothing to compare with
    };
    for (const auto& c : cases)
        EXPECT_EQ(digitCountWarning("o.txt", splitTokens(c.file), &names, 2, c.digits), c.expected) << c.file;
}

}  // namespace
}  // namespace kivra
