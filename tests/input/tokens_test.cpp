#include "input/tokens.h"

#include <gtest/gtest.h>

#include "input/genotype_token.h"
#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

std::vector<std::string> strings(const TokenList& tokens) {
    std::vector<std::string> out;
    for (const std::string_view t : tokens) out.emplace_back(t);
    return out;
}

TEST(Tokens, EveryWhiteSpaceCharacterSeparatesAndLinesCarryNoMeaning) {
    const std::vector<std::string> expected{"a", "b1", "c", "d", "e", "*f"};
    EXPECT_EQ(strings(splitTokens("  a\tb1\r\nc\fd\v\ve \n\n*f")), expected);
    EXPECT_EQ(strings(splitTokens("a b1 c d e *f")), expected);
    EXPECT_TRUE(splitTokens("").empty());
    EXPECT_TRUE(splitTokens(" \t\r\n\f\v").empty());
}

TEST(Tokens, WindowsAndUnixFilesReadTheSame) {
    TempDir dir;
    const auto unixFile = dir.write("unix.txt", "P1 152160\nP2 150158\n");
    const auto windowsFile = dir.write("windows.txt", "P1 152160\r\nP2 150158\r\n");
    const FileTokens unixTokens = readFileTokens(unixFile);
    ASSERT_TRUE(unixTokens.read());
    EXPECT_EQ(strings(unixTokens.list()), strings(readFileTokens(windowsFile).list()));
    TokenCache files;
    EXPECT_EQ(countTokens(windowsFile, files), 4);
}

TEST(Tokens, AByteOrderMarkAtTheStartOfAFileIsSkipped) {
    TempDir dir;
    const std::string mark = "\xEF\xBB\xBF";
    EXPECT_EQ(strings(readFileTokens(dir.write("marked.txt", mark + "J001 152160\r\n")).list()),
              (std::vector<std::string>{"J001", "152160"}));
    EXPECT_EQ(strings(readFileTokens(dir.write("spaced.txt", mark + " Ssa85\n")).list()),
              std::vector<std::string>{"Ssa85"});
    EXPECT_TRUE(readFileTokens(dir.write("only.txt", mark)).list().empty());
    // Only at the start: elsewhere the bytes are part of a token.
    EXPECT_EQ(strings(readFileTokens(dir.write("inside.txt", "A " + mark + "B")).list()),
              (std::vector<std::string>{"A", mark + "B"}));
}

TEST(Tokens, TokensRunAcrossReadingPieces) {
    // Longer than one piece of reading: tokens that straddle a piece boundary stay whole.
    std::string text;
    for (int k = 0; k < 30000; ++k) text += "P" + std::to_string(k) + " 152160\n";
    TempDir dir;
    const FileTokens read = readFileTokens(dir.write("long.txt", text));
    ASSERT_TRUE(read.read());
    EXPECT_EQ(strings(read.list()), strings(splitTokens(text)));
    EXPECT_EQ(read.list().size(), 60000u);
    EXPECT_EQ(read.list()[59998], "P29999");
}

TEST(Tokens, UnreadableFileHasNoTokens) {
    TempDir dir;
    TokenCache files;
    const auto absent = dir.file("absent.txt");
    EXPECT_FALSE(readFileTokens(absent).openable());
    EXPECT_EQ(readFileTokens(absent).status().message(), "Cannot open file: " + absent);
    EXPECT_EQ(countTokens(absent, files), 0);
    EXPECT_FALSE(readFileTokens(dir.path().string() + "/no-such-folder/x.txt").openable());
    EXPECT_FALSE(readFileTokens(dir.path().string()).openable());

    const auto empty = dir.write("empty.txt", "");
    EXPECT_TRUE(readFileTokens(empty).read());
    EXPECT_TRUE(readFileTokens(empty).list().empty());
}

TEST(Tokens, ReadingStopsAtTheFirstLimitPassed) {
    TempDir dir;
    struct Case {
        const char* what;
        std::string path;
        ReadState state;
        const char* message;
    };
    std::string many;
    many.reserve(2 * (MaxFileTokens + 1));
    for (std::size_t k = 0; k <= MaxFileTokens; ++k) many += "a ";
    const Case cases[] = {
        {"one token more than any usable file", dir.write("many.txt", many), ReadState::TooManyTokens,
         "File too large: "},
        {"a token of 1001 characters", dir.write("long.txt", "P1 " + std::string(1001, '1') + " P2"),
         ReadState::TokenTooLong, "Token too long in file "},
        {"an endless device", "/dev/zero", ReadState::TokenTooLong, "Token too long in file "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FileTokens read = readFileTokens(c.path);
        EXPECT_EQ(read.state, c.state);
        EXPECT_TRUE(read.list().empty());
        EXPECT_EQ(read.status().message().rfind(c.message + c.path, 0), 0u) << read.status().message();
    }
    EXPECT_TRUE(readFileTokens(dir.write("limit.txt", "P1 " + std::string(1000, '1'))).read());
}

TEST(TokenCache, ServesTheFirstReadingUntilItCloses) {
    TempDir dir;
    const auto path = dir.write("parents.txt", "P1 152160");
    {
        TokenCache files;
        EXPECT_EQ(countTokens(path, files), 2);
        dir.write("parents.txt", "P1 152160 P2 150158");
        EXPECT_EQ(countTokens(path, files), 2);
    }
    TokenCache later;
    EXPECT_EQ(countTokens(path, later), 4);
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
    EXPECT_EQ(padAllele(1002, 3), "1002") << "a longer allele is written whole";
    EXPECT_EQ(padAllele(7, 0), "7");
    EXPECT_EQ(padAllele(2147483647, 12), "002147483647");
    EXPECT_EQ(padAllele(1520, 3), "1520");
    EXPECT_EQ(padAllele(160, 0), "160");
    EXPECT_EQ(padAllele(9, 32), std::string(31, '0') + "9");
    EXPECT_EQ(padAllele(9, 40), std::string(39, '0') + "9");
    EXPECT_EQ(padAllele(-2147483647 - 1, 12), "0-2147483648");
}

}  // namespace
}  // namespace kivra
