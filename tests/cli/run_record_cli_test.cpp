// Every run leaves Run.tsv in its project folder: the program, when it ran, its command line, the
// seed of a simulation and the files it wrote with their sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "support/run_record_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::readBytes;
using kivra::test::resultFileNames;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

TEST(RunRecord, NamesTheCommandTheSeedAndEveryFileWritten) {
    struct Case {
        const char* fixture;
        std::string args;
        const char* seed;  // the row of a simulation's seed, or none
    };
    const Case cases[] = {
        {"nonsexed",
         "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --table "
         "'my table.tsv'",
         nullptr},
        {"simulation",
         "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 12 --error-model "
         "0,0,1,0,0 --seed 4294967295 --strategy all-subsets",
         "\nseed\t4294967295\t\n"},
        {"sexed_simulation",
         "simulate --males males.txt --females females.txt --loci loci.txt --project run --offspring-count "
         "10 "
         "--error-model 0,0,1,0,0",
         "\nseed\t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        ASSERT_EQ(runCli(dir, c.fixture, c.args).exitCode, 0);
        const std::string record = readBytes(dir.file("run/Run.tsv"));
        EXPECT_EQ(record.rfind("field\tvalue\tbytes\nprogram\tKIVRA ", 0), 0u) << record;
        const std::string command = c.args.substr(0, c.args.find(' '));
        EXPECT_NE(record.find("kivra-cli " + command + " "), std::string::npos) << record;
        EXPECT_NE(record.find(" --project run "), std::string::npos) << record;
        if (c.seed) {
            EXPECT_NE(record.find(c.seed), std::string::npos) << record;
        }
        EXPECT_FALSE(resultFileNames(dir.path() / "run").empty());
        if (command == "allocate") {
            const fs::path table = fs::canonical(dir.path() / "my table.tsv");
            EXPECT_NE(
                record.find("\nfile\t" + table.string() + "\t" + std::to_string(fs::file_size(table)) + "\n"),
                std::string::npos)
                << record;
        }
    }
}

TEST(RunRecord, ARunThatFailsLeavesNone) {
    TempDir dir;
    const auto run =
        runCli(dir, "simulation",
               "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 12 "
               "--error-model 0,0,1,0,0 --seed 1 --use Nope");
    EXPECT_NE(run.exitCode, 0);
    EXPECT_FALSE(fs::exists(dir.path() / "run" / "Run.tsv"));
}

}  // namespace
