// kivra-cli simulate over parents generated at every iteration: the pools the draws happen to make,
// and the order in which each mode reads a sample's alleles.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::CliRun;
using kivra::test::readBytes;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

// The collected parents hold 196, 204 and 210 at locus L1; 198, which puts the sizes in step by 2,
// comes only from the uncollected sample, once in 200 copies. Most iterations' pools then lack it,
// and their smallest difference (6) does not divide the other (8): the ladder rebuilt over such a
// pool steps by 2, and every iteration runs.
void writeUnevenPools(const TempDir& dir) {
    dir.write("one_locus.txt", "L1\n");
    dir.write("parents_uneven.txt", "P1 196204\nP2 210210\nP3 196210\n");
    dir.write("males_uneven.txt", "M1 196204\nM2 210210\n");
    dir.write("females_uneven.txt", "F1 196210\nF2 204204\n");
    std::string sample = "U1 198196\n";
    for (int k = 2; k <= 100; ++k) sample += "U" + std::to_string(k) + " 196196\n";
    dir.write("sample_uneven.txt", sample);
}

TEST(SimulateGeneratedPools, APoolWhoseSmallestDifferenceDoesNotDivideTheOthersRunsToTheEnd) {
    const std::string common =
        "--loci one_locus.txt --project run --offspring-count 6 --iterations 12 "
        "--error-model 0,0,1,0,0 --seed 21 ";
    struct Case {
        const char* name;
        const char* fixture;
        std::string args;
        const char* message;
    } cases[] = {
        {"non-sexed all subsets", "simulation",
         "simulate --parents parents_uneven.txt --uncollected 1 --uncollected-sample sample_uneven.txt "
         "--strategy all-subsets " +
             common,
         "calculations completed!\n"},
        {"sexed chosen loci", "sexed_simulation",
         "simulate --males males_uneven.txt --females females_uneven.txt --uncollected-females 1 "
         "--uncollected-female-sample sample_uneven.txt " +
             common,
         "Calculations completed!\n"},
        {"sexed all subsets", "sexed_simulation",
         "simulate --males males_uneven.txt --females females_uneven.txt --uncollected-females 1 "
         "--uncollected-female-sample sample_uneven.txt --strategy all-subsets " +
             common,
         "Calculations completed!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const CliRun run = runCli(dir, c.fixture, c.args, writeUnevenPools);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.substr(0, std::string(c.message).size()), c.message);  // subsets add their answer
        EXPECT_TRUE(fs::exists(dir.path() / "run" / "Summary.xls"));
    }
}

// The alleles of every line of a generated parents file, in order.
std::vector<std::string> tokensOf(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> tokens;
    std::string id, token;
    while (lines >> id >> token) tokens.push_back(token);
    return tokens;
}

// A sample whose first-seen allele (160) is not its smallest, each of its two sizes half of the
// copies. The non-sexed mode draws from the catalogue in first-seen order (160, then 150), the sexed
// mode from the sorted one (150, then 160): the same draws give 160 where the other gives 150.
TEST(SimulateGeneratedPools, TheNonSexedModeKeepsTheSampleOrderWhereTheSexedModeSortsIt) {
    const auto writeSample = [](const TempDir& dir) {
        dir.write("one_locus.txt", "L1\n");
        dir.write("sample_unsorted.txt", "A 160160\nB 150150\n");
    };
    const std::string common =
        "--loci one_locus.txt --project run --offspring-count 1 --iterations 1 --error-model 0,0,1,0,0 "
        "--seed 8 ";
    TempDir nonSexed, sexed;
    const CliRun a = runCli(nonSexed, "simulation",
                            "simulate --sample sample_unsorted.txt --collected 40 " + common, writeSample);
    ASSERT_EQ(a.exitCode, 0) << a.err;
    const CliRun b = runCli(sexed, "sexed_simulation",
                            "simulate --male-sample sample_unsorted.txt --female-sample sample_unsorted.txt "
                            "--collected-males 40 --collected-females 40 " +
                                common,
                            writeSample);
    ASSERT_EQ(b.exitCode, 0) << b.err;

    const auto nonSexedTokens = tokensOf(readBytes(nonSexed.file("run/pseudo-collected parents.txt")));
    const auto sexedTokens = tokensOf(readBytes(sexed.file("run/pseudo-collected males.txt")));
    ASSERT_EQ(nonSexedTokens.size(), 40u);
    ASSERT_EQ(sexedTokens.size(), 40u);
    bool both = false;
    for (std::size_t i = 0; i < nonSexedTokens.size(); ++i) {
        std::string swapped = sexedTokens[i];
        for (std::size_t at = 0; at < swapped.size(); at += 3)
            swapped.replace(at, 3, swapped.substr(at, 3) == "150" ? "160" : "150");
        EXPECT_EQ(nonSexedTokens[i], swapped) << "line " << i + 1;
        both = both || nonSexedTokens[i] == "160150" || nonSexedTokens[i] == "150160";
    }
    EXPECT_TRUE(both) << "the draws reach both halves of the frequencies";
}

}  // namespace
