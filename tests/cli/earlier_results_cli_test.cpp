// The files of an earlier run in the project folder stay as they were until a later run commits its
// own: a run that fails part way leaves them all, one that ends on a stepping error leaves its
// stepping error file alone.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "cli/cli_run.h"
#include "support/run_record_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::resultFileNames;
using kivra::test::runCli;
using kivra::test::TempDir;

namespace {

std::map<std::string, std::string> contents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder))
        files[entry.path().filename().string()] = readBytes(entry.path().string());
    return files;
}

// kivra-cli in dir with args, no file of it growing past 1 KiB (as on a full disk); its exit code.
int runOnAFullDisk(const TempDir& dir, const std::string& args) {
    const std::string script = "cd '" + dir.path().string() +
                               "' && (trap '' XFSZ; ulimit -f 2; exec '" KIVRA_CLI_PATH "' " + args +
                               " >stdout.txt 2>stderr.txt)";
    const int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Case {
    const char* fixture;
    std::string earlier;  // a run that completes
    std::string later;    // a run into the same folder
};

const std::string NonSexed =
    "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci loci.txt "
    "--project run --offspring-count 12 --iterations 3 --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11";
const std::string Sexed =
    "simulate --males males.txt --females females.txt --uncollected-males 2 --uncollected-male-sample "
    "sample.txt --loci loci.txt --project run --offspring-count 10 --error-model 0,0,1,0,0 --seed 3";

const Case cases[] = {
    {"simulation", NonSexed, NonSexed + " --strategy all-subsets"},
    {"simulation", NonSexed, NonSexed + " --strategy minimal-subsets --criterion 0.45"},
    {"simulation", NonSexed + " --strategy all-subsets", NonSexed},
    {"simulation", NonSexed, NonSexed + " --sequence Mc3,Ma1,Mb2"},
    {"sexed_simulation", Sexed, Sexed + " --strategy all-subsets"},
    {"sexed_simulation", Sexed, Sexed + " --strategy minimal-subsets --criterion 0.4"},
    {"sexed_simulation", Sexed + " --strategy all-subsets", Sexed},
};

TEST(EarlierResults, StayWhenALaterRunFails) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.later);
        TempDir dir;
        ASSERT_EQ(runCli(dir, c.fixture, c.earlier).exitCode, 0);
        const auto before = contents(dir.path() / "run");
        ASSERT_GT(before.size(), 3u);
        EXPECT_EQ(runOnAFullDisk(dir, c.later), 1) << readBytes(dir.file("stderr.txt"));
        EXPECT_NE(readBytes(dir.file("stderr.txt")).find(" (File too large)"), std::string::npos);
        EXPECT_TRUE(contents(dir.path() / "run") == before);
    }
}

TEST(EarlierResults, StayWhenALaterSubsetsRunIsInterrupted) {
    // The parents file is a pipe, fed once for every reading of the checks; the engine, reading it
    // again with its result files open, waits for a writer that never comes and is interrupted there.
    TempDir dir;
    ASSERT_EQ(runCli(dir, "simulation", NonSexed).exitCode, 0);
    const auto before = contents(dir.path() / "run");
    std::string piped = NonSexed + " --strategy all-subsets";
    piped.replace(piped.find("--parents parents.txt"), 21, "--parents pipe.txt");
    const std::string script =
        "cd '" + dir.path().string() + "' && mkfifo pipe.txt && ('" KIVRA_CLI_PATH "' " + piped +
        " >stdout.txt 2>stderr.txt & pid=$!; "
        "for k in $(seq 20); do ls run/*.part >/dev/null 2>&1 && break; timeout 5 cat parents.txt >pipe.txt; "
        "sleep 0.3; done; kill -TERM $pid; wait $pid; echo $? >status.txt)";
    ASSERT_EQ(std::system(script.c_str()), 0);
    EXPECT_EQ(readBytes(dir.file("status.txt")), "143\n");
    EXPECT_TRUE(contents(dir.path() / "run") == before);
}

TEST(EarlierResults, GoWhenALaterSubsetsRunEndsOnASteppingError) {
    struct SteppingCase {
        const char* fixture;
        const char* steppingFixture;
        std::string earlier, later;
    };
    const SteppingCase steppingCases[] = {
        {"simulation", "simulation_stepping", NonSexed,
         "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 5 "
         "--error-model 0,0,1,0,0 --seed 1 --strategy all-subsets"},
        {"sexed_simulation", "sexed_simulation", Sexed,
         "simulate --males males_stepping.txt --females females.txt --loci loci.txt --project run "
         "--offspring-count 10 --error-model 0,0,1,0,0 --seed 3 --strategy all-subsets"},
    };
    for (const SteppingCase& c : steppingCases) {
        SCOPED_TRACE(c.later);
        TempDir dir;
        ASSERT_EQ(runCli(dir, c.fixture, c.earlier).exitCode, 0);
        EXPECT_EQ(runCli(dir, c.steppingFixture, c.later).exitCode, 3);
        EXPECT_EQ(resultFileNames(dir.path() / "run"),
                  (std::set<std::string>{"Locus statistics.tsv", "Stepping error file.xls"}));
    }
}

}  // namespace
