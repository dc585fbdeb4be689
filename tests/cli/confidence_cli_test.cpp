// The confidence in named parents on the command line: the critical values a simulation writes,
// and what allocate --confidence does with them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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
        {"simulation", NonSexedSimulation, NonSexedSimulation + " --strategy minimal-subsets --criterion 0.45"},
        {"sexed_simulation", SexedSimulation, SexedSimulation + " --strategy minimal-subsets --criterion 0.1"},
        {"simulation", NonSexedSimulation + " --strategy all-subsets --start-size 2",
         NonSexedSimulation + " --strategy all-subsets --start-size 4"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        ASSERT_EQ(runCli(dir, c.fixture, c.full).exitCode, 0) << c.full;
        const std::string confidence = dir.file("run/Confidence.tsv");
        ASSERT_TRUE(fs::exists(confidence)) << c.full;
        EXPECT_EQ(readBytes(confidence).rfind("pass\trole\tscore\tconfidence\tcritical_value\t", 0), 0u);
        ASSERT_EQ(runCli(dir, c.fixture, c.partial).exitCode, 0) << c.partial;
        EXPECT_FALSE(fs::exists(confidence)) << c.partial;
        EXPECT_TRUE(fs::exists(dir.file("run/Summary.xls"))) << c.partial;
    }
}

}  // namespace
