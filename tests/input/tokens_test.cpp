#include "input/tokens.h"

#include <gtest/gtest.h>

#include "input/genotype_token.h"
#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

TEST(Tokens, EveryWhiteSpaceCharacterSeparatesAndLinesCarryNoMeaning) {
    const std::vector<std::string> expected{"a", "b1", "c", "d", "e", "*f"};
    EXPECT_EQ(splitTokens("  a\tb1\r\nc\fd\v\ve \n\n*f"), expected);
    EXPECT_EQ(splitTokens("a b1 c d e *f"), expected);
    EXPECT_TRUE(splitTokens("").empty());
    EXPECT_TRUE(splitTokens(" \t\r\n\f\v").empty());
}

TEST(Tokens, WindowsAndUnixFilesReadTheSame) {
    TempDir dir;
    const auto unixFile = dir.write("unix.txt", "P1 152160\nP2 150158\n");
    const auto windowsFile = dir.write("windows.txt", "P1 152160\r\nP2 150158\r\n");
    const auto unixTokens = readFileTokens(unixFile);
    ASSERT_TRUE(unixTokens.has_value());
    EXPECT_EQ(unixTokens, readFileTokens(windowsFile));
    EXPECT_EQ(countTokens(windowsFile), 4);
}

TEST(Tokens, UnreadableFileHasNoTokens) {
    TempDir dir;
    const auto absent = dir.file("absent.txt");
    EXPECT_FALSE(readFileTokens(absent).has_value());
    EXPECT_EQ(countTokens(absent), 0);
    EXPECT_FALSE(fileReadable(absent));
    EXPECT_FALSE(fileReadable(dir.path().string() + "/no-such-folder/x.txt"));

    const auto empty = dir.write("empty.txt", "");
    EXPECT_TRUE(fileReadable(empty));
    ASSERT_TRUE(readFileTokens(empty).has_value());
    EXPECT_TRUE(readFileTokens(empty)->empty());
}

TEST(GenotypeToken, ValidTokensAreAllDigitsAndAtMostNine) {
    struct Case {
        const char* token;
        bool valid;
    };
    const Case cases[] = {
        {"152160", true},      {"000000", true},      {"0", true},       {"123456789", true},
        {"1234567890", false}, {"0000000000", false}, {"15a160", false}, {"-15216", false},
        {"+15216", false},     {"152 160", false},    {"*", false},      {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isValidGenotypeToken(c.token), c.valid) << '"' << c.token << '"';
}

TEST(GenotypeToken, SplitsWithTheRunDigitCount) {
    struct Case {
        const char* token;
        int digits;
        int allele1;
        int allele2;
    };
    const Case cases[] = {
        {"152160", 3, 152, 160},
        {"000000", 3, 0, 0},
        {"152000", 3, 152, 0},
        {"000160", 3, 0, 160},
        {"01520160", 3, 1520, 160},  // longer than 2d: the leading digits all go to allele 1
        {"1522", 2, 15, 22},
        {"5", 3, 0, 5},
        {"152160", 0, 152160, 0},
        {"123456789", 4, 12345, 6789},
        {"999999999", 9, 0, 999999999},
        {"999999999", 1, 99999999, 9},
    };
    for (const auto& c : cases) {
        const AllelePair pair = splitGenotypeToken(c.token, c.digits);
        EXPECT_EQ(pair.allele1, c.allele1) << c.token << " d=" << c.digits;
        EXPECT_EQ(pair.allele2, c.allele2) << c.token << " d=" << c.digits;
    }
}

TEST(GenotypeToken, AllelesArePaddedToTheDigitCount) {
    EXPECT_EQ(padAllele(5, 3), "005");
    EXPECT_EQ(padAllele(0, 3), "000");
    EXPECT_EQ(padAllele(160, 3), "160");
    EXPECT_EQ(padAllele(1520, 3), "1520");
    EXPECT_EQ(padAllele(160, 0), "160");
}

}  // namespace
}  // namespace kivra
