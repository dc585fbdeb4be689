// The confidence in named parents on the command line: the critical values a simulation writes,
// and what allocate --confidence does with them.
#include <gtest/gtest.h>

#include <array>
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

const std::string NonSexedSimulation =
    "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci loci.txt "
    "--project run --offspring-count 12 --iterations 3 --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11";
const std::string SexedSimulation =
    "simulate --males males.txt --females females.txt --loci loci.txt --project run --uncollected-males 2 "
    "--uncollected-male-sample sample.txt --uncollected-females 3 --uncollected-female-sample sample.txt "
    "--offspring-count 8 --iterations 2 --seed 7 --error-model 0,0,1,0,0";

TEST(ConfidenceCli, ASimulationWithoutTheFullSetOfLociLeavesNoCriticalValuesOfAnEarlierRun) {
    const struct {
        const char* fixture;
        std::string full, partial;
    } cases[] = {
        {"simulation", NonSexedSimulation,
         NonSexedSimulation + " --strategy minimal-subsets --criterion 0.45"},
        {"sexed_simulation", SexedSimulation,
         SexedSimulation + " --strategy minimal-subsets --criterion 0.1"},
        {"simulation", NonSexedSimulation + " --strategy all-subsets --start-size 2",
         NonSexedSimulation + " --strategy minimal-subsets --criterion 0.45 --start-size 2"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_EQ(runCli(dir, c.fixture, c.full).exitCode, 0) << c.full;
        const std::string confidence = dir.file("run/Confidence.tsv");
        ASSERT_TRUE(fs::exists(confidence)) << c.full;
        EXPECT_EQ(
            readBytes(confidence).rfind("pass\trole\tscore\tparent_group\tconfidence\tcritical_value\t", 0),
            0u);
        ASSERT_EQ(runCli(dir, c.fixture, c.partial).exitCode, 0) << c.partial;
        EXPECT_FALSE(fs::exists(confidence)) << c.partial;
        EXPECT_TRUE(fs::exists(dir.file("run/Summary.xls"))) << c.partial;
    }
}

// A Confidence.tsv for the non-sexed fixture (loci L1, L2, L3, tolerance 2, nine parents) with the
// given lod critical values: {exact parent1, exact parent2, with errors parent1, with errors parent2},
// each at 95% and 80% (empty: none), for parents with no error; delta has none.
std::string confidenceFile(const std::array<std::array<std::string, 2>, 4>& lod,
                           const std::string& facts = "L1,L2,L3\t2\tparental\t9\t0.02\t1\t17") {
    std::string text =
        "pass\trole\tscore\tparent_group\tconfidence\tcritical_value\tassignment_rate\tnamed_parents\tat_or_"
        "above\t"
        "right_at_or_above\tloci\ttolerance\tprocedure\tcollected_parents\terror_rate\terror_loci\t"
        "scored_loci\n";
    const char* passes[] = {"exact", "with errors"};
    const char* roles[] = {"parent1", "parent2"};
    for (const char* score : {"lod", "delta"})
        for (int k = 0; k < 4; ++k)
            for (int level = 0; level < 2; ++level) {
                const std::string critical = std::string(score) == "lod" ? lod[k][level] : "";
                text += std::string(passes[k / 2]) + "\t" + roles[k % 2] + "\t" + score + "\t" +
                        (std::string(score) == "lod" ? "0 errors" : "any") + "\t" +
                        (level == 0 ? "95%" : "80%") + "\t" + critical + "\t0.5\t100\t" +
                        (critical.empty() ? "0\t0" : "50\t48") + "\t" + facts + "\n";
            }
    return text;
}

const std::array<std::array<std::string, 2>, 4> Critical{
    {{"1.46", "1.18"}, {"2.80", "1.90"}, {"", "0.95"}, {"1.62", ""}}};

const std::string Allocation =
    "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table t.tsv";

TEST(ConfidenceCli, EveryNamedParentGetsTheLevelOfItsScoreInItsPassAndColumn) {
    TempDir dir;
    dir.write("Confidence.tsv", confidenceFile(Critical));
    const CliRun run = runCli(dir, "nonsexed", Allocation + " --confidence Confidence.tsv");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out,
              "With 95% confidence: 0 of 8 offspring have both parents, 3 one parent, 5 none\n"
              "With 80% confidence: 2 of 8 offspring have both parents, 4 one parent, 2 none\n"
              "Loci with an assumed error, offspring given two collected parents: 5.9% (1 of 17); in the "
              "simulation 5.9% (1 of 17); the simulation's error model changes 2.0% of alleles\n"
              "Calculations completed!\n");
    // The scores of the pedigree table's fixture test, against the critical values above (a score
    // equal to a critical value in hundredths reaches it: 1.18003 at 1.18, 0.950538 at 0.95). PB of
    // O8 needed an error at L1, and PE of O1 and PB of O5 are in a tie (the other equally likely pair
    // has PG and PC in their place): no critical value is given for such parents.
    std::string levels;
    std::istringstream table(readBytes(dir.file("t.tsv")));
    std::string line;
    while (std::getline(table, line)) {
        std::vector<std::string> cells;
        std::istringstream in(line);
        for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
        while (cells.size() < 15) cells.push_back("");
        levels += cells[0] + " " + cells[13] + " " + cells[14] + "|";
    }
    EXPECT_EQ(levels,
              "offspring parent1_confidence parent2_confidence|O1  95%|O2  |O3  |O4 95% 80%|O5  80%|"
              "O6 80% |O7 80% 95%|O8 80% |");
}

TEST(ConfidenceCli, ASimulationMadeForAnotherAllocationIsRefusedWithTheReason) {
    const std::string Refused = "does not fit this allocation: ";
    const struct {
        std::string facts, options, message;
        int exitCode;
    } cases[] = {
        {"L1,L2,L3\t2\tparental\t9\t0.02\t1\t17", " --use L1,L3",
         "it used the loci L1,L2,L3, the allocation "
         "uses L1,L3.",
         1},
        {"L1,L2,L3\t2\tparental\t9\t0.02\t1\t17", " --tolerance 1",
         "it used the maximal offset tolerance 2, the allocation uses 1.", 1},
        {"L1,L2,L3\t2\tparental\t12\t0.02\t1\t17", "",
         "it was run on 12 collected parents, the allocation has 9 collected parents.", 1},
        {"L1,L2,L3\t2\tpre-parental\t10.5\t0.02\t1\t17", "",
         "assumed 10.5 collected parents, the allocation has 9 collected parents: its critical values are "
         "used as they are.",
         0},
        {"L1,L2,L3\t2\tparental\t9\t0.02\t0\t20000", "",
         "The allocation assumed an error at more loci than its simulation (5.9% against 0.0%): the "
         "simulation's error model may understate the errors, and the confidence levels may be optimistic.",
         0},
    };
    for (const auto& c : cases) {
        TempDir dir;
        dir.write("Confidence.tsv", confidenceFile(Critical, c.facts));
        const CliRun run = runCli(dir, "nonsexed", Allocation + " --confidence Confidence.tsv" + c.options);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.facts << c.options;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(fs::exists(dir.file("run")), c.exitCode == 0) << c.facts << c.options;
        EXPECT_EQ(fs::exists(dir.file("t.tsv")), c.exitCode == 0) << c.facts << c.options;
    }

    // A sexed simulation for a non-sexed allocation; a damaged or missing file.
    TempDir sexed;
    ASSERT_EQ(runCli(sexed, "sexed_simulation", SexedSimulation).exitCode, 0);
    fs::rename(sexed.file("run"), sexed.file("sim"));
    const CliRun other = runCli(sexed, "nonsexed", Allocation + " --confidence sim");
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("sim/Confidence.tsv " + Refused + "it is sexed, the allocation non-sexed."),
              std::string::npos)
        << other.err;
    TempDir damaged;
    damaged.write("Confidence.tsv", "pass\trole\n");
    const CliRun bad = runCli(damaged, "nonsexed", Allocation + " --confidence .");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("./Confidence.tsv, line 1: no column \"score\""), std::string::npos) << bad.err;
    const CliRun missing = runCli(damaged, "nonsexed", Allocation + " --confidence nowhere");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("nowhere does not exist"), std::string::npos) << missing.err;
    EXPECT_FALSE(fs::exists(damaged.file("run")));
}

TEST(ConfidenceCli, ASexedAllocationTakesTheLevelsOfItsOwnSimulation) {
    TempDir dir;
    const CliRun simulation =
        runCli(dir, "sexed",
               "simulate --males males.txt --females females.txt --loci loci.txt --project sim "
               "--uncollected-males 2 --uncollected-male-sample males.txt --uncollected-females 2 "
               "--uncollected-female-sample females.txt --offspring-count 20 --iterations 5 --seed 3 "
               "--error-model 0,0,1,0,0");
    ASSERT_EQ(simulation.exitCode, 0) << simulation.err;
    const CliRun run =
        runCli(dir, "sexed",
               "allocate --males males.txt --females females.txt --offspring offspring.txt --loci "
               "loci.txt --project run --table t.tsv --confidence sim");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("With 95% confidence: "), std::string::npos) << run.out;
    const std::string table = readBytes(dir.file("t.tsv"));
    EXPECT_NE(table.find("\tlod_male\tlod_female\tmale_confidence\tfemale_confidence\n"), std::string::npos)
        << table;
}

}  // namespace
