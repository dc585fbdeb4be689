// A run into a project folder that another run is using is refused at once, and the other run's
// folder stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "model/project_lock.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

TEST(ProjectInUse, ASecondRunIsRefusedAtOnce) {
    struct Case {
        const char* fixture;
        const char* args;
    };
    const Case cases[] = {
        {"nonsexed",
         "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run"},
        {"simulation",
         "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 12 --error-model "
         "0,0,1,0,0 --seed 1"},
        {"simulation",
         "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 12 --error-model "
         "0,0,1,0,0 --seed 1 --strategy all-subsets"},
        {"sexed_simulation",
         "simulate --males males.txt --females females.txt --loci loci.txt --project run --offspring-count "
         "10 "
         "--error-model 0,0,1,0,0 --seed 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        TempDir dir;
        dir.write("run/Summary.xls", "the other run's");
        kivra::ProjectLock other;  // the run that is using the folder
        ASSERT_TRUE(other.acquire(dir.file("run"), "run").ok());
        const kivra::test::CliRun run = runCli(dir, c.fixture, c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "Project run is in use by another run\n");
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(fileNames(dir.path() / "run"), (std::set<std::string>{".kivra-run.lock", "Summary.xls"}));
        EXPECT_EQ(readBytes(dir.file("run/Summary.xls")), "the other run's");

        other.release();
        EXPECT_EQ(runCli(dir, c.fixture, c.args).exitCode, 0);
        EXPECT_FALSE(fs::exists(dir.path() / "run" / kivra::ProjectLockName));
    }
}

}  // namespace
