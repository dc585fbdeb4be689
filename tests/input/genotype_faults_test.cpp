#include "input/genotype_faults.h"

#include <gtest/gtest.h>

#include "support/test_files.h"

namespace kivra {
namespace {

using test::TempDir;

// Replaces every "@" of an expected text with the fixture's path.
std::string withPath(std::string text, const std::string& path) {
    for (std::size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at + path.size()))
        text.replace(at, 1, path);
    return text;
}

const char* const Hint = "): kivra-cli import converts such a table into files KIVRA reads.";

TEST(GenotypeFaults, MessageNamesFileRecordLocusLineAndToken) {
    struct Case {
        const char* what;
        const char* file;
        const char* loci;  // names of the loci; empty: only their number (2) is known
        bool separators;
        GenotypeFault fault;
        std::string expected;  // the lines under the message
    };
    const std::string hint = Hint;
    const Case cases[] = {
        {"odd genotype", "P1 152160 150158\nP2 16016 152154\n", "L1 L2", false, GenotypeFault::OddDigits,
         "In file @, record P2, locus L1 (line 2): 16016 has an odd number of digits"},
        {"loci by number", "P1 152160 15015\n", "", false, GenotypeFault::OddDigits,
         "In file @, record P1, locus 2 (line 1): 15015 has an odd number of digits"},
        {"record spread over lines", "P1\n152160\n15416\n", "L1 L2", false, GenotypeFault::OddDigits,
         "In file @, record P1, locus L2 (line 3): 15416 has an odd number of digits"},
        {"after a separator", "*north\nP1 15216 150158\n", "L1 L2", true, GenotypeFault::OddDigits,
         "In file @, record P1, locus L1 (line 2): 15216 has an odd number of digits"},
        {"a genotype short", "F01 152160 150158 154156\nF02 152160 150158\nF03 152160 150158 154156\n",
         "L1 L2 L3", false, GenotypeFault::OddDigits,
         "In file @, record F02 (line 2): 2 genotypes for 3 loci on its line"},
        {"a genotype too many", "F01 152160 150158\nF02 152160 150158 154156\nF03 152160 150158\n", "L1 L2",
         false, GenotypeFault::OddDigits,
         "In file @, record F02 (line 2): 3 genotypes for 2 loci on its line"},
        // Whatever the check that failed, a line of another shape comes first.
        {"a genotype too many before an undefined allele",
         "F01 152160 150158\nF02 152160 150158 154156\nF03 152160 150158\nF04 000000 150158\n", "L1 L2",
         false, GenotypeFault::UndefinedAllele,
         "In file @, record F02 (line 2): 3 genotypes for 2 loci on its line"},
        {"a genotype short before a half-defined one",
         "F01 152160 150158\nF02 152160\nF03 152160 150158\nF04 000160 150158\n", "L1 L2", false,
         GenotypeFault::HalfDefined, "In file @, record F02 (line 2): 1 genotype for 2 loci on its line"},
        {"a separator line is no shape fault", "*north\nF01 152160 150158\n* F02 000000 150158\n", "L1 L2",
         true, GenotypeFault::UndefinedAllele,
         "In file @, record F02, locus L1 (line 3): 000000 has an undefined allele"},
        {"short at the end", "F01 152160 150158 154156\nF02 152160\n", "L1 L2 L3", false,
         GenotypeFault::OddDigits,
         "In file @, record F02 (line 2): 1 genotype for 3 loci at the end of the file"},
        {"undefined parental allele", "P1 152160 150158\nP05 152160 000000\n", "L1 L2", false,
         GenotypeFault::UndefinedAllele,
         "In file @, record P05, locus L2 (line 2): 000000 has an undefined allele"},
        {"half-defined offspring genotype", "O1 000000 150158\nO2 000160 150158\n", "L1 L2", false,
         GenotypeFault::HalfDefined,
         "In file @, record O2, locus L1 (line 2): 000160 has one allele undefined and the other not"},

        {"commas between fields", "F01,152160,150158\nF02,160162,152154\nF03,152160,150158\n", "L1 L2", false,
         GenotypeFault::OddDigits,
         "In file @, record F01,152160,150158, locus L1 (line 2): F02,160162,152154 is not a genotype\n"
         "This looks like a table of another program (commas between fields" +
             hint},
        {"semicolons", "F01;152160;150158\nF02;160162;152154\nF03;152160;150158\n", "L1 L2", false,
         GenotypeFault::OddDigits,
         "In file @, record F01;152160;150158, locus L1 (line 2): F02;160162;152154 is not a genotype\n"
         "This looks like a table of another program (semicolons between fields" +
             hint},
        {"marked genotypes", "F01 152/160 150-158\n", "L1 L2", false, GenotypeFault::OddDigits,
         "In file @, record F01, locus L1 (line 1): 152/160 is not a genotype\n"
         "This looks like a table of another program (genotypes written as 152/160" +
             hint},
        {"header line", "ID Ssa85 Ssa197\nF01 152160 150158\n", "Ssa85 Ssa197", false,
         GenotypeFault::OddDigits,
         "In file @, record ID, locus Ssa85 (line 1): Ssa85 is not a genotype\n"
         "This looks like a table of another program (a header line: ID Ssa85 Ssa197" +
             hint},
        {"two columns per locus", "F01 152 160 150 158\nF02 160 162 152 154\n", "L1 L2", false,
         GenotypeFault::OddDigits,
         "In file @, record F01, locus L1 (line 1): 152 has an odd number of digits\n"
         "This looks like a table of another program (two columns per locus: 4 allele columns for 2 loci" +
             hint},
        {"header and two columns", "ID A_1 A_2 B_1 B_2\nF01 152 160 150 158\nF02 160 162 152 154\n", "A B",
         false, GenotypeFault::OddDigits,
         "In file @, record ID, locus A (line 1): A_1 is not a genotype\n"
         "This looks like a table of another program (a header line: ID A_1 A_2; two columns per locus: 4 "
         "allele columns for 2 loci" +
             hint},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.write("genotypes.txt", c.file);
        const TokenList tokens = splitTokens(c.file);
        const TokenList names = splitTokens(c.loci);
        const int loci = names.empty() ? 2 : static_cast<int>(names.size());
        const GenotypeFile file{path, tokens, names.empty() ? nullptr : &names, loci, c.separators};
        EXPECT_EQ(explainGenotypeFault("Message!", file, c.fault), "Message!\n" + withPath(c.expected, path));
    }
}

TEST(GenotypeFaults, NoHintForAFileOfKivraShape) {
    for (const char* text : {"P1 152160 150158\nP2 160162 152154\n", "", "P1 Ssa 150158\n"})
        EXPECT_EQ(otherTableHint(splitTokens(text), 2, false), "") << text;
    EXPECT_EQ(
        withOtherTableHint("Invalid genotype", splitTokens("ID L1 L2\nF01 152160 150158\n"), 2, false),
        std::string("Invalid genotype\nThis looks like a table of another program (a header line: ID L1 "
                    "L2") +
            Hint);
}

}  // namespace
}  // namespace kivra
