#include "input/genotype_checks.h"

#include <gtest/gtest.h>

#include "input/tokens.h"
#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

struct CheckCase {
    const char* what;
    std::string text;
    int loci;
    bool separators;
    bool digitsPass;
    // Pass B is only run on files that pass the digit check.
    bool noUndefinedPasses = true;
    bool bothOrNonePasses = true;
};

const CheckCase Cases[] = {
    {"valid records", "P1 152160 150158\nP2 160162 152154\n", 2, false, true},
    {"valid records, separators allowed", "P1 152160 150158\nP2 160162 152154\n", 2, true, true},
    {"empty file", "", 2, false, true},
    {"no locus", "A B C", 0, false, true},
    {"five-digit token", "P1 15216 150158 P2 160162 152154", 2, false, false},
    {"seven-digit token", "P1 152160 1501580 P2 160162 152154", 2, false, false},
    {"missing token", "P1 152160 P2 160162 152154", 2, false, false},
    {"extra token shifts an odd identifier into a genotype", "A 152160 150158 152154 B 160162 152154", 2,
     false, false},
    // One missing and one extra token: the totals match and the even identifier CD is read as a genotype.
    {"compensating errors", "AB 152160 CD 150158 150160 150160", 2, false, true},
    {"even token of 1000 characters", "P1 " + std::string(1000, '1'), 1, false, true},
    {"even token of 1002 characters", "P1 " + std::string(1002, '1'), 1, false, false},

    {"separators allowed", "*g1 P1 152160 150158 *g2 P2 160162 152154", 2, true, true},
    {"separators not allowed", "*g1 P1 152160 150158 *g2 P2 160162 152154", 2, false, false},
    {"lone star, separators allowed", "A 152160 150158 * B 160162 152154", 2, true, true},
    {"lone star read as an identifier", "A 152160 150158 * B 160162 152154", 2, false, false},
    {"a separator is not a genotype", "*0 P1 152160 150158", 2, true, true},

    {"totally undefined genotype", "O1 000000 150158", 2, false, true, false, true},
    {"totally undefined second locus", "O1 150158 000000", 2, false, true, false, true},
    {"first allele undefined", "O1 000160 150158", 2, false, true, false, false},
    {"second allele undefined", "O1 152000 150158", 2, false, true, false, false},
    {"two-digit alleles, second undefined", "O1 0100 1522", 2, false, true, false, false},
    {"zeros inside defined alleles", "O1 100100 105010", 2, false, true, true, true},
    {"identifiers are not genotypes", "00 152160 000 150158", 1, false, true, true, true},
    {"undefined allele after a separator", "*g P1 152160 000158", 2, true, true, false, false},
};

TEST(GenotypeChecks, DigitAndZeroPasses) {
    for (const auto& c : Cases) {
        SCOPED_TRACE(c.what);
        const auto tokens = splitTokens(c.text);
        ASSERT_EQ(checkGenotypeDigits(tokens, c.loci, c.separators), c.digitsPass);
        if (!c.digitsPass) continue;
        EXPECT_EQ(checkGenotypeZeros(tokens, c.loci, c.separators, ZeroRule::NoUndefinedAllele),
                  c.noUndefinedPasses);
        EXPECT_EQ(checkGenotypeZeros(tokens, c.loci, c.separators, ZeroRule::BothOrNone), c.bothOrNonePasses);
    }
}

TEST(GenotypeChecks, FilesAreReadAsTokens) {
    TempDir dir;
    const auto odd = dir.write("odd.txt", "P1\r\n15216\t150158\r\n");
    const auto half = dir.write("half.txt", "P1\n000160\n150158\n");
    EXPECT_FALSE(checkGenotypeDigits(readFileTokens(odd).list(), 2, false));
    EXPECT_TRUE(checkGenotypeDigits(readFileTokens(half).list(), 2, false));
    EXPECT_FALSE(checkGenotypeZeros(readFileTokens(half).list(), 2, false, ZeroRule::BothOrNone));

    // An unreadable file has no tokens and therefore no records to fail.
    const FileTokens absent = readFileTokens(dir.file("absent.txt"));
    EXPECT_TRUE(checkGenotypeDigits(absent.list(), 2, true));
    EXPECT_TRUE(checkGenotypeZeros(absent.list(), 2, true, ZeroRule::NoUndefinedAllele));
}

TEST(GenotypeChecks, SeparatorTokensAreCountedAnywhere) {
    EXPECT_EQ(countSeparatorTokens(splitTokens("*a P1 152160 * P2 160162 *b*")), 3);
    EXPECT_EQ(countSeparatorTokens(splitTokens("P1 15*160 a*")), 0);
}

}  // namespace
}  // namespace kivra
