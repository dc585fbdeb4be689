// kivra-cli simulate end to end at fixed seeds: every file of the project folder compared byte for
// byte with the expected files under tests/data/cli/<fixture>/expected/<case>/ (KIVRA_UPDATE_EXPECTED=1
// rewrites them); the checks of the setup chain and the usage errors.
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

std::string parentalRun(int iterations) {
    return "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci "
           "loci.txt "
           "--project run --offspring-count 12 --iterations " +
           std::to_string(iterations) + " --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11";
}
const std::string parental = parentalRun(3);
const std::string preParental =
    "simulate --sample sample.txt --collected 6.5 --loci loci.txt --project run --offspring-count 8 "
    "--iterations 2 --error-model 0,0.01,0.98,0.01,0 --tolerance 1 --seed 5";
constexpr const char* Completed = "calculations completed!\n";

struct GoldenCase {
    const char* name;
    const char* fixture;
    std::string args;
    int exitCode;
    const char* message;
};

const GoldenCase goldenCases[] = {
    {"choice_parental", "simulation", parental, 0, Completed},
    {"choice_chosen_loci", "simulation", parental + " --use Ma1,Mc3", 0, Completed},
    {"choice_preparental_no_uncollected_nothing_kept", "simulation",
     preParental + " --no-partial 2,1,0 --no-matrices", 0, Completed},
    {"sequence", "simulation", parental + " --sequence Mc3,Ma1,Mb2", 0, Completed},
    {"all_subsets", "simulation", parental + " --strategy all-subsets --start-size 2 --service-file", 0,
     "calculations completed!\n"
     "best subset of each size (correct decisions over all allocation decisions):\n"
     "2 loci: 0.484848 (standard error 0.055) Ma1+Mc3\n"
     "3 loci: 0.560606 (standard error 0.061) Ma1+Mb2+Mc3\n"},
    {"minimal_subsets", "simulation", parental + " --strategy minimal-subsets --criterion 0.45", 0,
     "calculations completed!\n"
     "smallest number of loci reaching 0.45: 2 (correct decisions over all allocation decisions)\n"
     "best subset: Mb2+Mc3\n"
     "correct decisions: 0.454545, standard error 0.026 over 3 iterations\n"
     "1 of the 3 subsets of 2 loci reach 0.45\n"},
    {"stepping", "simulation_stepping",
     "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 5 "
     "--error-model 0,0,1,0,0 --seed 1",
     3,
     "Some allelic distances not in step with the smallest difference. Please read the stepping error file "
     "!\n"},
};

class SimulateGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(SimulateGolden, WritesTheExpectedFiles) {
    const GoldenCase& c = GetParam();
    TempDir dir;
    const CliRun run = runCli(dir, c.fixture, c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_EQ(run.out, c.message);
    EXPECT_EQ(run.err, "");

    const fs::path produced = dir.path() / "run";
    const fs::path expected = fs::path(KIVRA_CLI_DATA) / c.fixture / "expected" / c.name;
    if (std::getenv("KIVRA_UPDATE_EXPECTED")) {
        fs::remove_all(expected);
        fs::create_directories(expected);
        for (const auto& name : resultFileNames(produced)) fs::copy_file(produced / name, expected / name);
    }
    const std::set<std::string> wanted = fileNames(expected);
    ASSERT_EQ(resultFileNames(produced), wanted);
    for (const auto& name : wanted)
        EXPECT_TRUE(readBytes((produced / name).string()) == readBytes((expected / name).string()))
            << name << " differs from " << (expected / name);
}

INSTANTIATE_TEST_SUITE_P(Simulate, SimulateGolden, ::testing::ValuesIn(goldenCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SimulateCli, SameFilesWhateverTheThreadCount) {
    for (const std::string& strategy : {std::string(), std::string(" --strategy all-subsets")}) {
        TempDir one, many;
        const std::string args = parentalRun(9) + strategy + " --threads ";
        ASSERT_EQ(runCli(one, "simulation", args + "1").exitCode, 0);
        ASSERT_EQ(runCli(many, "simulation", args + "7").exitCode, 0);
        const auto names = resultFileNames(one.path() / "run");
        EXPECT_EQ(names, resultFileNames(many.path() / "run"));
        for (const auto& name : names)
            EXPECT_TRUE(readBytes((one.path() / "run" / name).string()) ==
                        readBytes((many.path() / "run" / name).string()))
                << strategy << ": " << name << " differs";
    }
}

// Two loci whose ladders are too long, the first met in the subsets after the second in the parents:
// the run fails at the first subset that fails, as on one thread, whichever thread meets its failure
// first.
TEST(SimulateCli, ASubsetsRunFailsAtTheSameSubsetWhateverTheThreadCount) {
    const auto inputs = [](const TempDir& dir) {
        dir.write("loci3.txt", "Ma1\nCb3\nMc3\n");
        dir.write("wide.txt",
                  "P01 120124 200208 150552\nP02 122126 204212 150156\nP03 120122 200408 152154\n"
                  "P04 124126 208212 154156\nP05 122122 204208 150150\nP06 120126 200212 152156\n"
                  "P07 124124 204204 150154\nP08 120120 208208 156156\n");
        dir.write("wide_uncollected.txt",
                  "U01 118122 196204 148152\nU02 120124 200208 150154\nU03 122128 204824 152158\n"
                  "U04 124124 208208 154154\n");
    };
    for (const char* strategy : {"minimal-subsets", "all-subsets"})
        for (const char* threads : {"1", "2", "3", "7"}) {
            TempDir dir;
            const CliRun run =
                runCli(dir, "simulation",
                       std::string("simulate --parents wide.txt --uncollected 4 "
                                   "--uncollected-sample wide_uncollected.txt --loci loci3.txt "
                                   "--project run --offspring-count 8 "
                                   "--error-model 0.002,0.008,0.98,0.008,0.002 --seed 7 --strategy ") +
                           strategy + " --threads " + threads,
                       inputs);
            EXPECT_EQ(run.exitCode, 1) << strategy << " on " << threads;
            EXPECT_EQ(run.err, "The allele ladder of locus Cb3 would have more than 100 sizes\n")
                << strategy << " on " << threads;
        }
}

// A subsets run writes the service file with its first trace: with one pseudo-offspring asked for,
// every class count is 0, nothing is traced and there is no service file, in either mode.
TEST(SimulateCli, ASubsetsRunWithoutPseudoOffspringLeavesNoServiceFile) {
    struct Case {
        const char* fixture;
        std::string args;
    } cases[] = {
        {"simulation",
         "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci "
         "loci.txt "
         "--project run --offspring-count 1 --iterations 2 --error-model 0,0,1,0,0 --seed 3 "
         "--strategy all-subsets"},
        {"sexed_simulation",
         "simulate --males males.txt --females females.txt --uncollected-males 2 --uncollected-male-sample "
         "sample.txt --uncollected-females 3 --uncollected-female-sample sample.txt --loci loci.txt "
         "--project "
         "run --offspring-count 1 --iterations 2 --error-model 0,0,1,0,0 --seed 3 --strategy all-subsets"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CliRun run = runCli(dir, c.fixture, c.args);
        EXPECT_EQ(run.exitCode, 0) << c.fixture << ": " << run.err;
        const auto names = fileNames(dir.path() / "run");
        EXPECT_TRUE(names.count("Summary.xls")) << c.fixture;
        EXPECT_FALSE(names.count("Service file.xls")) << c.fixture;
    }
}

// A seed is any whole number from 0 to 4294967295; a run without one prints the seed the clock gave
// it, and that seed repeats the run byte for byte.
TEST(SimulateCli, SeedsOfTheWholeRangeAndTheClockSeedPrinted) {
    const std::string run =
        "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 6 --error-model "
        "0,0,1,0,0";
    for (const char* seed : {"0", "2147483648", "4294967295"}) {
        TempDir dir;
        const CliRun r = runCli(dir, "simulation", run + " --seed " + seed);
        EXPECT_EQ(r.exitCode, 0) << seed << ": " << r.err;
        EXPECT_EQ(r.out, Completed) << seed;
    }
    for (const char* seed : {"4294967296", "-1", "+5", "7x", "99999999999999999999"}) {
        TempDir dir;
        const CliRun r = runCli(dir, "simulation", run + " --seed " + seed);
        EXPECT_EQ(r.exitCode, 2) << seed;
        EXPECT_EQ(r.err, std::string("--seed: '") + seed + "' is not a whole number from 0 to 4294967295\n");
    }
    TempDir clocked, repeated;
    const CliRun first = runCli(clocked, "simulation", run);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    const std::string lead = "Seed of the random draws: ";
    ASSERT_EQ(first.out.rfind(lead, 0), 0u) << first.out;
    const std::string seed = first.out.substr(lead.size(), first.out.find(' ', lead.size()) - lead.size());
    EXPECT_EQ(first.out,
              lead + seed + " (from the clock; --seed " + seed + " repeats the run)\n" + Completed);
    ASSERT_EQ(runCli(repeated, "simulation", run + " --seed " + seed).exitCode, 0);
    const auto names = resultFileNames(clocked.path() / "run");
    EXPECT_EQ(names, resultFileNames(repeated.path() / "run"));
    for (const auto& name : names)
        EXPECT_TRUE(readBytes((clocked.path() / "run" / name).string()) ==
                    readBytes((repeated.path() / "run" / name).string()))
            << name;
}

// Usage errors (exit 2) come before any check of the forms; the form checks (exit 1) follow the chain
// of forms. Neither writes a project folder.
TEST(SimulateCli, RefusesBadOptionsAndInputsBeforeWritingAnything) {
    const std::string base = "simulate --loci loci.txt --project run --offspring-count 12 ";
    const std::string model = "--error-model 0.002,0.008,0.98,0.008,0.002";
    struct Case {
        std::string args;
        int exitCode;
        std::string message;
    } cases[] = {
        {base + model, 2, "--parents FILE or --sample FILE is required\n"},
        {base + model + " --parents parents.txt --sample sample.txt", 2,
         "--parents and --sample exclude each other\n"},
        {base + "--parents parents.txt --error-model 0,0,1,0", 2,
         "--error-model takes five probabilities: P-2,P-1,P0,P+1,P+2\n"},
        {base + model + " --parents parents.txt --iterations many", 2,
         "--iterations: 'many' is not an integer\n"},
        {base + model + " --parents parents.txt --uncollected 3", 2,
         "--uncollected-sample FILE is required when --uncollected is not 0\n"},
        {base + model + " --parents parents.txt --strategy best", 2,
         "--strategy: 'best' is not one of choice, sequence, all-subsets, minimal-subsets\n"},
        {base + model + " --parents parents.txt --use Ma1,Zz9", 2,
         "--use: unknown locus name 'Zz9' (not in loci.txt; its loci are Ma1, Mb2, Mc3)\n"},
        {base + model + " --parents parents.txt --iterations 1000", 1,
         "Number of iterations must be inferior to 1000\n"},
        {base + model + " --parents parents.txt --iterations 0", 1,
         "Number of iterations must be at least 1\n"},
        {base + model + " --sample sample.txt --collected -2", 1,
         "Estimated numbers of parents must not be negative\n"},
        {base + model + " --parents missing.txt", 1, "Cannot open file: missing.txt\n"},
        // Sizes beyond the records of a run, refused before anything is drawn.
        {base + model + " --sample sample.txt --collected 1e300", 2,
         "--collected: 1e300 is more than the 50000 records a run holds\n"},
        {base + model + " --sample sample.txt --collected 2.2e9", 2,
         "--collected: 2.2e9 is more than the 50000 records a run holds\n"},
        {base + model + " --parents parents.txt --uncollected 3e9 --uncollected-sample uncollected.txt", 2,
         "--uncollected: 3e9 is more than the 50000 records a run holds\n"},
        {"simulate --loci loci.txt --project run --offspring-count 10000000 --parents parents.txt " + model,
         2, "--offspring-count: 10000000 is more than the 50000 records a run holds\n"},
        {base + model + " --parents empty.txt --uncollected 3 --uncollected-sample uncollected.txt", 1,
         "empty.txt holds no parent\n"},

        {"simulate --loci loci.txt --project run --parents parents.txt " + model, 1,
         "Number of pseudo-offspring must be at least 1\n"},
        {base + "--parents parents.txt --error-model 0,0,0.89,0.11,0", 1,
         "Focal allele must be between 0.9 and 1.0\n"},
        {base + "--parents parents.txt --error-model 0,-0.01,0.99,0.02,0", 1,
         "Probabilities must not be negative\n"},
        {base + "--parents parents.txt --error-model 0,0.1,0.95,0,0", 1, "Sum of probabilities must be 1\n"},
        {base + model + " --parents parents.txt --strategy minimal-subsets --criterion 1.5", 1,
         "Enter number between 0 and 1\n"},
        {base + model + " --parents parents.txt --strategy all-subsets --start-size 0", 1,
         "The minimum number of loci to start with is 1\n"},
        // Options that the run would not use.
        {base + model + " --parents parents.txt --criterion 0.9", 2,
         "--criterion applies to --strategy minimal-subsets only: no other strategy stops at a criterion\n"},
        {base + model + " --parents parents.txt --strategy all-subsets --criterion 0.9", 2,
         "--criterion applies to --strategy minimal-subsets only: no other strategy stops at a criterion\n"},
        {base + model + " --parents parents.txt --strategy sequence --start-size 2", 2,
         "--start-size applies to --strategy all-subsets or minimal-subsets only: no other strategy runs "
         "subsets of the loci\n"},
        {base + model + " --parents parents.txt --strategy minimal-subsets --start-size 4", 2,
         "--start-size 4 is above the 3 loci of loci.txt: no subset would run\n"},
        {base + model + " --parents parents.txt --collected 40", 2,
         "--collected does not apply with --parents: the collected parents are those of the file "
         "(--collected goes with --sample)\n"},
        {base + model + " --parents parents.txt --uncollected-sample uncollected.txt", 2,
         "--uncollected-sample does not apply while --uncollected is 0: no uncollected parent is "
         "generated\n"},
        {base + model + " --parents parents.txt --strategy minimal-subsets --use Ma1,Mb2", 2,
         "--use does not apply with --strategy minimal-subsets: the subset strategies try every subset of "
         "all "
         "the loci\n"},
        {base + model + " --parents parents.txt --service-file --no-service-file", 2,
         "--service-file and --no-service-file exclude each other\n"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        const CliRun run =
            runCli(dir, "simulation", c.args, [](const TempDir& d) { d.write("empty.txt", ""); });
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args;
        EXPECT_EQ(run.err, c.message) << c.args;
        EXPECT_EQ(run.out, "") << c.args;
        EXPECT_FALSE(fs::exists(dir.path() / "run")) << c.args;
    }
}

}  // namespace

namespace {

// What the checks of the forms cannot see stops the run before its first iteration (exit 1), with no
// result file and, like every other refusal, no project folder: a pool that cannot give a class its
// two different parents, a sample without an allele at a used locus, a ladder of over 100 sizes.
TEST(SimulateCli, ARunRefusedAfterTheChecksLeavesNoProjectFolder) {
    const std::string run = " --project run --offspring-count 4 --error-model 0,0,1,0,0 --seed 3";
    struct Case {
        const char* fixture;
        std::string args;
        std::string message;
    } cases[] = {
        {"simulation", "simulate --parents one.txt --loci loci.txt" + run,
         "The class C X C needs two different collected parents, but there are 1 collected parents\n"},
        {"simulation", "simulate --sample no_allele.txt --collected 4 --loci loci.txt" + run,
         "Sample file no_allele.txt has no allele at locus Mb2\n"},
        {"simulation", "simulate --parents wide.txt --loci loci.txt" + run,
         "The allele ladder of locus Ma1 would have more than 100 sizes\n"},
        {"sexed_simulation",
         "simulate --male-sample no_allele.txt --female-sample sample.txt --collected-males 3 "
         "--collected-females 3 --loci loci.txt" +
             run,
         "Sample file no_allele.txt has no allele at locus L2\n"},
        {"sexed_simulation", "simulate --males wide.txt --females females.txt --loci loci.txt" + run,
         "The allele ladder of locus L1 would have more than 100 sizes\n"},
        {"simulation",
         "simulate --sample sample.txt --collected 30000 --loci loci.txt --project run --offspring-count "
         "30000 "
         "--error-model 0,0,1,0,0 --seed 3",
         "An iteration would hold 60000 parents and pseudo-offspring; at most 50000 records can be held\n"},
        {"simulation",
         "simulate --parents one.txt --uncollected 49990 --uncollected-sample uncollected.txt --loci "
         "loci.txt "
         "--project run --offspring-count 10 --error-model 0,0,1,0,0 --seed 3",
         "An iteration would hold 50001 parents and pseudo-offspring; at most 50000 records can be held\n"},
    };
    for (const Case& c : cases) {
        const bool sexed = std::string(c.fixture) == "sexed_simulation";
        const auto inputs = [sexed](const TempDir& dir) {
            dir.write("one.txt", "P01 120124 200208 150152\n");
            dir.write("no_allele.txt", sexed ? "s1 100102 000000\ns2 104106 000000\n"
                                             : "S1 120122 000000 150152\nS2 122124 000000 152154\n");
            dir.write("wide.txt", sexed ? "m1 100102 200204\nm2 300104 204206\n"
                                        : "P1 100102 200204 150152\nP2 400102 204208 152154\n");
        };
        TempDir dir;
        const CliRun refused = runCli(dir, c.fixture, c.args, inputs);
        EXPECT_EQ(refused.exitCode, 1) << c.args;
        EXPECT_EQ(refused.err, c.message) << c.args;
        EXPECT_EQ(refused.out, "") << c.args;
        EXPECT_FALSE(fs::exists(dir.path() / "run")) << c.args;

        // The folder of an earlier run stays, with its files as they were.
        TempDir earlier;
        earlier.write("run/Summary.xls", "earlier");
        EXPECT_EQ(runCli(earlier, c.fixture, c.args, inputs).exitCode, 1) << c.args;
        EXPECT_EQ(fileNames(earlier.path() / "run"), std::set<std::string>{"Summary.xls"}) << c.args;
        EXPECT_EQ(readBytes(earlier.file("run/Summary.xls")), "earlier") << c.args;
    }
}

}  // namespace
