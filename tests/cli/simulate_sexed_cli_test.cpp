// kivra-cli simulate with the sexed options: usage errors, the checks of the
// setup chain in order, and whole result files at fixed seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "cli/cli_run.h"
#include "support/run_record_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::CliRun;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::resultFileNames;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

CliRun runSimulate(const TempDir& dir, const std::string& args) {
    return runCli(dir, "sexed_simulation", "simulate " + args);
}

const std::string Parental = "--males males.txt --females females.txt --loci loci.txt --project run ";
const std::string RunOptions = "--offspring-count 10 --error-model 0,0,1,0,0 --seed 3 ";

struct RefusedCase {
    std::string args;
    int exitCode;
    std::string message;  // start of stderr
};

TEST(SimulateSexedCli, RefusedOptionsAndInputsStopBeforeAnyFolderIsMade) {
    const RefusedCase cases[] = {
        {Parental + RunOptions + "--parents males.txt", 2,
         "--parents belongs to the non-sexed simulation and cannot be mixed with "
         "sexed options\n"},
        {Parental + RunOptions + "--collected 3", 2, "--collected belongs to the non-sexed simulation"},
        {Parental + RunOptions + "--male-sample sample.txt --female-sample sample.txt", 2,
         "--males/--females and --male-sample"},
        {"--males males.txt --loci loci.txt --project run " + RunOptions, 2,
         "--males FILE and --females FILE go together"},
        {"--male-sample sample.txt --collected-males 3 --loci loci.txt --project "
         "run " +
             RunOptions,
         2,
         "--males FILE --females FILE or --male-sample FILE --female-sample FILE "
         "is required"},
        {Parental + RunOptions + "--uncollected-males 2", 2,
         "--uncollected-male-sample FILE is required when --uncollected-males is "
         "not 0"},
        {Parental + RunOptions + "--uncollected-females x --uncollected-female-sample sample.txt", 2,
         "--uncollected-females: 'x' is not a number"},
        {Parental + RunOptions + "--no-partial mcfc,2", 2,
         "--no-partial: '2' is not one of mcfc, mcfu, mufc, mufu"},
        {Parental + "--offspring-count 10 --error-model 0,0,1,0", 2,
         "--error-model takes five probabilities"},
        {Parental + RunOptions + "--use L9", 2, ""},
        {Parental + RunOptions + "--iterations 1001", 1, "1000 iterations maximum!\n"},
        {Parental + RunOptions + "--iterations 0", 1, "Number of iterations must be at least 1\n"},
        {Parental + "--offspring-count 0 --error-model 0,0,1,0,0", 1,
         "Number of pseudo-offspring must be at least 1\n"},
        {Parental + "--offspring-count 5 --error-model 0,0.1,0.95,0,0", 1,
         "Sum of probabilities must be 1 !\n"},
        {Parental + "--offspring-count 5 --error-model 0,0.1,0.85,0,0.05", 1,
         "Focal allele must be between 0.9 and 1.0\n"},
        {Parental + RunOptions + "--uncollected-males -1 --uncollected-male-sample sample.txt", 1,
         "Estimated numbers of parents must not be negative\n"},
        {"--male-sample sample.txt --female-sample sample.txt --loci loci.txt "
         "--project run " +
             RunOptions,
         1, "The estimated numbers of parents give no parent\n"},
        {Parental + RunOptions + "--strategy minimal-subsets --criterion 2", 1,
         "Enter number between 0 and 1\n"},
        {Parental + RunOptions + "--criterion 0.9", 2,
         "--criterion applies to --strategy minimal-subsets only"},
        {Parental + RunOptions + "--start-size 1", 2, "--start-size applies to --strategy all-subsets"},
        {Parental + RunOptions + "--strategy all-subsets --start-size 3", 2,
         "--start-size 3 is above the 2 loci of loci.txt: no subset would run\n"},
        {Parental + RunOptions + "--uncollected-male-sample sample.txt", 2,
         "--uncollected-male-sample does not apply while --uncollected-males is 0: no uncollected male is "
         "generated\n"},
        {Parental + RunOptions + "--uncollected-females 0 --uncollected-female-sample sample.txt", 2,
         "--uncollected-female-sample does not apply while --uncollected-females is 0"},
        {Parental + RunOptions + "--strategy all-subsets --use L1", 2,
         "--use does not apply with --strategy all-subsets"},
        {"--male-sample sample.txt --female-sample sample.txt --collected-males 1e300 --collected-females 2 "
         "--loci loci.txt --project run " +
             RunOptions,
         2, "--collected-males: 1e300 is more than the 50000 records a run holds\n"},
        {Parental + RunOptions + "--uncollected-females 3e9 --uncollected-female-sample sample.txt", 2,
         "--uncollected-females: 3e9 is more than the 50000 records a run holds\n"},
        {Parental + "--offspring-count 1000000000 --error-model 0,0,1,0,0", 2,
         "--offspring-count: 1000000000 is more than the 50000 records a run holds\n"},
        {"--males empty.txt --females females.txt --loci loci.txt --project run " + RunOptions, 1,
         "empty.txt holds no parent\n"},
        {"--males males.txt --females empty.txt --loci loci.txt --project run " + RunOptions, 1,
         "empty.txt holds no parent\n"},
    };
    for (const RefusedCase& c : cases) {
        TempDir dir;
        const CliRun run = runCli(dir, "sexed_simulation", "simulate " + c.args,
                                  [](const TempDir& d) { d.write("empty.txt", ""); });
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.err;
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message) << c.args;
        EXPECT_TRUE(run.out.empty()) << c.args;
        EXPECT_FALSE(fs::exists(dir.path() / "run")) << c.args;
    }
}

struct GoldenCase {
    const char* name;
    std::string args;
    int exitCode;
    const char* message;
};

const std::string Uncollected =
    "--uncollected-males 2 --uncollected-male-sample sample.txt "
    "--uncollected-females 3 "
    "--uncollected-female-sample sample.txt ";
const std::string PreParental =
    "--male-sample sample.txt --female-sample sample.txt --collected-males 3 "
    "--collected-females 2.5 "
    "--loci loci.txt --project run ";

const GoldenCase goldenCases[] = {
    {"chosen_loci_parental",
     Parental + Uncollected +
         "--offspring-count 12 --iterations 3 --seed 11 "
         "--error-model 0.002,0.008,0.98,0.008,0.002 --tolerance 1",
     0, "Calculations completed!\n"},
    {"chosen_locus_preparental_no_uncollected_males",
     PreParental + "--uncollected-females 2 --uncollected-female-sample "
                   "sample.txt --offspring-count 9 --iterations 2 "
                   "--seed 4 --error-model 0,0,1,0,0 --use L2",
     0, "Calculations completed!\n"},
    {"cumulative_preparental",
     PreParental + Uncollected +
         "--offspring-count 10 --iterations 2 --seed 5 "
         "--error-model 0,0.05,0.9,0.05,0 --sequence L2,L1",
     0, "Calculations completed!\n"},
    {"all_subsets_parental",
     Parental + Uncollected +
         "--offspring-count 8 --iterations 2 --seed 6 "
         "--error-model 0,0,1,0,0 --strategy all-subsets --service-file",
     0,
     "Calculations completed!\n"
     "best subset of each size (correct decisions over all allocation decisions):\n"
     "1 locus: 0.291667 (standard error 0.042) L1\n"
     "2 loci: 0.416667 (standard error 0.083) L1+L2\n"},
    {"minimal_subsets_nothing_kept",
     Parental + Uncollected +
         "--offspring-count 8 --iterations 2 --seed 7 "
         "--error-model 0,0,1,0,0 --strategy minimal-subsets --criterion 0.1 "
         "--no-matrices "
         "--no-partial mcfc,mcfu,mufc,mufu",
     0,
     "Calculations completed!\n"
     "smallest number of loci reaching 0.1: 1 (correct decisions over all allocation decisions)\n"
     "best subset: L1\n"
     "correct decisions: 0.375, standard error 0.12 over 2 iterations\n"
     "2 of the 2 subsets of 1 locus reach 0.1\n"},
    {"stepping_error",
     "--males males_stepping.txt --females females.txt --loci loci.txt "
     "--project run " +
         RunOptions,
     3,
     "Some allelic distances not in step with the smallest difference. Please "
     "read the stepping "
     "error file !\n"},
};

class SexedGoldenRun : public ::testing::TestWithParam<GoldenCase> {};

// Every file of the project folder compared byte for byte with the expected
// files under tests/data/cli/sexed_simulation/expected/<case>/
// (KIVRA_UPDATE_EXPECTED=1 rewrites them).
TEST_P(SexedGoldenRun, WritesTheExpectedFiles) {
    const GoldenCase& c = GetParam();
    TempDir dir;
    const CliRun run = runSimulate(dir, c.args + " --threads 2");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(run.err, "");
    const fs::path produced = dir.path() / "run";
    const fs::path expected = fs::path(KIVRA_CLI_DATA) / "sexed_simulation" / "expected" / c.name;
    if (std::getenv("KIVRA_UPDATE_EXPECTED")) {
        fs::remove_all(expected);
        fs::create_directories(expected);
        for (const auto& name : resultFileNames(produced)) fs::copy_file(produced / name, expected / name);
    }
    ASSERT_EQ(resultFileNames(produced), fileNames(expected));
    for (const auto& name : fileNames(expected))
        EXPECT_TRUE(readBytes((produced / name).string()) == readBytes((expected / name).string()))
            << name << " differs from " << (expected / name);
}

INSTANTIATE_TEST_SUITE_P(SimulateSexed, SexedGoldenRun, ::testing::ValuesIn(goldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulateSexedCli, SameFilesWhateverTheThreadCount) {
    const std::string runs[] = {
        Parental + Uncollected +
            "--offspring-count 40 --iterations 9 --error-model "
            "0.002,0.008,0.98,0.008,0.002",
        PreParental + Uncollected +
            "--offspring-count 20 --iterations 5 --error-model 0,0,1,0,0 "
            "--strategy "
            "all-subsets",
        // The run's one ladder, built from the set-up pool, in every worker.
        Parental + Uncollected +
            "--offspring-count 20 --iterations 12 --error-model 0.002,0.008,0.98,0.008,0.002 --strategy "
            "sequence "
            "--sequence L2,L1",
    };
    for (const std::string& args : runs) {
        TempDir one, many;
        ASSERT_EQ(runSimulate(one, args + " --seed 9 --threads 1").exitCode, 0) << args;
        ASSERT_EQ(runSimulate(many, args + " --seed 9 --threads 5").exitCode, 0) << args;
        const auto names = resultFileNames(one.path() / "run");
        EXPECT_EQ(names, resultFileNames(many.path() / "run"));
        for (const auto& name : names)
            EXPECT_TRUE(readBytes((one.path() / "run" / name).string()) ==
                        readBytes((many.path() / "run" / name).string()))
                << name << " differs: " << args;
    }
}

}  // namespace
