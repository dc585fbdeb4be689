// kivra-mpi started by mpirun on ranks of this machine: the same files as kivra-cli simulate with the
// same seed for any number of ranks; a killed rank ends the job without results; input errors are
// printed once, and a rank that cannot read the inputs as rank 0 does is named.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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

// mpirun as any user (the tests run as root in CI), more ranks than cores; Open MPI's own allocations
// are not ours to report as leaks.
const std::string Mpirun =
    "KIVRA_THREADS=2 OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 ASAN_OPTIONS=detect_leaks=0 "
    "'" KIVRA_MPIRUN_PATH "' --oversubscribe --bind-to none ";

void copyFixture(const std::string& fixture, const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_CLI_DATA) / fixture))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

// Runs `mpirun <launch>` in dir, where launch holds the ranks and the program with its arguments.
CliRun runMpirun(const fs::path& dir, const std::string& launch, const std::string& environment = "") {
    const std::string command = "cd '" + dir.string() + "' && " + environment + " " + Mpirun + launch +
                                " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes((dir / "stdout.txt").string());
    run.err = readBytes((dir / "stderr.txt").string());
    return run;
}

std::string kivraMpi(const std::string& args) {
    return "'" KIVRA_MPI_PATH "' " + args;
}

CliRun runKivraMpi(const TempDir& dir, const std::string& fixture, int ranks, const std::string& args,
                   const std::string& environment = "") {
    copyFixture(fixture, dir.path());
    return runMpirun(dir.path(), "-np " + std::to_string(ranks) + " " + kivraMpi(args), environment);
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

const std::string NonSexed =
    "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci loci.txt "
    "--project run --offspring-count 12 --iterations 5 --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11";
const std::string SexedUncollected =
    "--uncollected-males 2 --uncollected-male-sample sample.txt --uncollected-females 3 "
    "--uncollected-female-sample sample.txt ";

struct SameFilesCase {
    const char* name;
    const char* fixture;
    std::string args;
};

const SameFilesCase sameFilesCases[] = {
    {"nonsexed_all_subsets", "simulation", NonSexed + " --strategy all-subsets"},
    {"nonsexed_minimal_subsets", "simulation", NonSexed + " --strategy minimal-subsets --criterion 0.5"},
    {"nonsexed_cumulative", "simulation", NonSexed + " --strategy sequence --sequence Mc3,Ma1,Mb2"},
    {"nonsexed_subsets_of_the_last_size", "simulation",
     NonSexed + " --strategy all-subsets --start-size 3 --service-file"},
    {"nonsexed_stepping_warning", "simulation_stepping",
     "simulate --parents parents.txt --loci loci.txt --project run --offspring-count 5 --error-model "
     "0,0,1,0,0 "
     "--seed 1"},
    {"sexed_all_subsets", "sexed_simulation",
     "simulate --males males.txt --females females.txt --loci loci.txt --project run " + SexedUncollected +
         "--offspring-count 8 --iterations 4 --seed 6 --error-model 0,0,1,0,0 --strategy all-subsets"},
    {"sexed_cumulative_preparental", "sexed_simulation",
     "simulate --male-sample sample.txt --female-sample sample.txt --collected-males 3 --collected-females "
     "2.5 "
     "--loci loci.txt --project run " +
         SexedUncollected +
         "--offspring-count 10 --iterations 4 --seed 5 --error-model 0,0.05,0.9,0.05,0 --strategy sequence "
         "--sequence L2,L1"},
};

void PrintTo(const SameFilesCase& c, std::ostream* os) {
    *os << c.name;
}

class KivraMpiSameFiles : public ::testing::TestWithParam<SameFilesCase> {};

// The exit code and the final message too; on 2 ranks rank 0 also prints how the work was shared.
TEST_P(KivraMpiSameFiles, AsKivraCliForOneTwoAndFourRanks) {
    const SameFilesCase& c = GetParam();
    TempDir alone;
    const CliRun single = runCli(alone, c.fixture, c.args);
    ASSERT_TRUE(single.exitCode == 0 || single.exitCode == 3) << single.err;
    const fs::path expected = alone.path() / "run";
    const auto names = resultFileNames(expected);
    ASSERT_FALSE(names.empty());
    for (const int ranks : {1, 2, 4}) {
        TempDir dir;
        const bool statistics = ranks == 2;
        const CliRun run =
            runKivraMpi(dir, c.fixture, ranks, c.args, statistics ? "KIVRA_MPI_STATISTICS=1" : "");
        EXPECT_EQ(run.exitCode, single.exitCode) << ranks << " ranks: " << run.err;
        EXPECT_EQ(run.out, single.out) << ranks << " ranks";
        if (statistics) {
            EXPECT_TRUE(run.err.starts_with("kivra-mpi statistics: ") &&
                        run.err.find(" bytes per iteration\n") != std::string::npos)
                << run.err;
        } else if (single.exitCode == 0) {
            EXPECT_EQ(run.err, "") << ranks << " ranks";
        }
        const fs::path produced = dir.path() / "run";
        ASSERT_EQ(resultFileNames(produced), names) << ranks << " ranks";
        for (const auto& name : names)
            EXPECT_TRUE(readBytes((produced / name).string()) == readBytes((expected / name).string()))
                << name << " differs with " << ranks << " ranks";
    }
}

INSTANTIATE_TEST_SUITE_P(KivraMpi, KivraMpiSameFiles, ::testing::ValuesIn(sameFilesCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A rank that dies mid-run (it kills itself after working out its first block, before sending it)
// ends the job: mpirun names it, the exit code is not 0, and no result file looks complete - rank 0
// killed leaves only the files under their temporary names (and its lock file).
TEST(KivraMpi, AKilledRankEndsTheJobWithoutResultFiles) {
    for (const int killed : {1, 0}) {
        TempDir dir;
        const CliRun run = runKivraMpi(dir, "simulation", 3, NonSexed + " --strategy all-subsets",
                                       "KIVRA_MPI_TEST_KILL_RANK=" + std::to_string(killed));
        EXPECT_NE(run.exitCode, 0) << "rank " << killed;
        EXPECT_EQ(run.out.find("calculations completed!"), std::string::npos) << "rank " << killed;
        EXPECT_NE(run.err.find("rank " + std::to_string(killed)), std::string::npos) << run.err;
        // A killed rank 0 cannot remove its lock file either; the system released the lock itself.
        for (const auto& name : fileNames(dir.path() / "run"))
            EXPECT_TRUE(name.ends_with(".part") || name == ".kivra-run.lock")
                << name << " left after rank " << killed << " was killed";
    }
}

// Running out of memory on a worker thread of either rank (one allocation made to fail by a preloaded
// library) ends the job as on one machine: the message, naming the rank when it is not rank 0, exit 1,
// and no result file.
TEST(KivraMpi, RunningOutOfMemoryOnAWorkerThreadEndsTheJob) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime must come first among the loaded libraries";
#endif
    const std::string args = NonSexed + " --strategy all-subsets";
    for (const int rank : {1, 0}) {
        const std::string preload = "LD_PRELOAD='" KIVRA_FAILING_ALLOCATION
                                    "' KIVRA_TEST_COUNT_ALLOCATIONS=count KIVRA_TEST_FAIL_ALLOCATION_RANK=" +
                                    std::to_string(rank) + " KIVRA_TEST_FAIL_ALLOCATION=";
        TempDir whole;
        const CliRun completed = runKivraMpi(whole, "simulation", 2, args, preload + "0");
        ASSERT_EQ(completed.exitCode, 0) << completed.err;
        const long allocations =
            std::atol(readBytes((whole.path() / ("count." + std::to_string(rank))).string()).c_str());
        ASSERT_GT(allocations, 8) << "rank " << rank;
        for (const long failing : {1L, allocations / 8}) {
            TempDir dir;
            const CliRun run = runKivraMpi(dir, "simulation", 2, args, preload + std::to_string(failing));
            const std::string at = "rank " + std::to_string(rank) + ", allocation " + std::to_string(failing);
            EXPECT_EQ(run.exitCode, 1) << at << ": " << run.err;
            EXPECT_NE(run.err.find("Not enough memory to "), std::string::npos) << at << ": " << run.err;
            if (rank != 0) {
                EXPECT_NE(run.err.find("Rank 1 on "), std::string::npos) << at << ": " << run.err;
            }
            EXPECT_EQ(run.out.find("calculations completed!"), std::string::npos) << at;
            EXPECT_EQ(fileNames(dir.path() / "run"), std::set<std::string>{}) << at;
        }
    }
}

// A rank that stops answering (it stops itself with SIGSTOP after working out its first block) ends
// the job once it was silent for --rank-timeout seconds: rank 0 names it, the job exits 1 and no
// result file is left.
TEST(KivraMpi, ARankThatStopsAnsweringEndsTheJobAfterTheTimeout) {
    TempDir dir;
    const CliRun run =
        runKivraMpi(dir, "simulation", 2, NonSexed + " --strategy all-subsets --rank-timeout 2",
                    "KIVRA_MPI_TEST_STOP_RANK=1");
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("Rank 1 on "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": no answer for 2 s\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("calculations completed!"), std::string::npos);
    EXPECT_EQ(fileNames(dir.path() / "run"), std::set<std::string>{});
}

// Rank 0 stopped the same way: the other rank names it and ends the job; rank 0, killed then, leaves
// only its files under their temporary names (and its lock file).
TEST(KivraMpi, ARankZeroThatStopsAnsweringIsNamedByTheOtherRanks) {
    TempDir dir;
    const CliRun run =
        runKivraMpi(dir, "simulation", 2, NonSexed + " --strategy all-subsets --rank-timeout 2",
                    "KIVRA_MPI_TEST_STOP_RANK=0");
    EXPECT_NE(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("Rank 0 on "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(": no answer for 2 s\n"), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("calculations completed!"), std::string::npos);
    for (const auto& name : fileNames(dir.path() / "run"))
        EXPECT_TRUE(name.ends_with(".part") || name == ".kivra-run.lock") << name;
}

// A job into a project folder that another run is using is refused at once by rank 0, and every rank
// ends; the other run's files stay as they were. flock(1) stands for the other run.
TEST(KivraMpi, AJobIntoAFolderInUseIsRefused) {
    if (std::system("flock -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "flock(1) is not installed";
    TempDir dir;
    dir.write("run/Summary.xls", "the other run's");
    const CliRun run = runKivraMpi(dir, "simulation", 3, NonSexed, "flock run/.kivra-run.lock env");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(occurrences(run.err, "Project run is in use by another run\n"), 1u) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(fileNames(dir.path() / "run"), (std::set<std::string>{".kivra-run.lock", "Summary.xls"}));
    EXPECT_EQ(readBytes(dir.file("run/Summary.xls")), "the other run's");
}

// Input and usage errors: rank 0 alone prints kivra-cli's message, once, and every rank exits with
// kivra-cli's code before any work. A run refused after the checks (a pool that cannot serve its
// class) leaves no project folder either.
TEST(KivraMpi, AnInputErrorIsPrintedOnceWithTheExitCodeOfKivraCli) {
    const std::string refused[] = {
        NonSexed + " --loci missing.txt",
        NonSexed + " --iterations many",
        NonSexed + " --offspring-count 0",
        "simulate --parents one.txt --loci loci.txt --project run --offspring-count 4 --error-model "
        "0,0,1,0,0 "
        "--seed 3",
    };
    for (const std::string& args : refused) {
        TempDir alone, dir;
        for (const TempDir* d : {&alone, &dir}) d->write("one.txt", "P01 120124 200208 150152\n");
        const CliRun single = runCli(alone, "simulation", args);
        ASSERT_NE(single.exitCode, 0) << args;
        const std::string message = single.err.substr(0, single.err.find('\n') + 1);
        ASSERT_FALSE(message.empty());
        const CliRun run = runKivraMpi(dir, "simulation", 3, args);
        EXPECT_EQ(run.exitCode, single.exitCode) << args;
        EXPECT_EQ(occurrences(run.err, message), 1u) << args << "\n" << run.err;
        EXPECT_EQ(run.out, "") << args;
        EXPECT_EQ(fileNames(dir.path() / "run"), fileNames(alone.path() / "run")) << args;
        EXPECT_FALSE(fs::exists(dir.path() / "run")) << args;
    }
}

// Rank 1 runs in a folder of its own (as on another machine): a missing input file there, one whose
// bytes differ from rank 0's, or other options than rank 0's (but for its threads) are reported in
// one line naming the rank, and nothing runs.
TEST(KivraMpi, ARankThatCannotRunAsRankZeroIsNamed) {
    struct Case {
        const char* name;
        void (*change)(const fs::path& folder);
        std::string options;  // of rank 1, after those of rank 0
        std::string message;  // empty: the message kivra-cli gives in that folder
    };
    const auto same = [](const fs::path&) {};
    const Case cases[] = {
        {"missing file", [](const fs::path& f) { fs::remove(f / "uncollected.txt"); }, "", ""},
        {"other bytes", [](const fs::path& f) { std::ofstream(f / "parents.txt", std::ios::app) << "\n"; },
         "", "the input file parents.txt is not the same as on rank 0"},
        {"other options", same, " --tolerance 1", "the rank was started with other options than rank 0"},
        {"other threads", same, " --threads 3", ""},
    };
    for (const Case& c : cases) {
        TempDir dir;
        copyFixture("simulation", dir.path() / "zero");
        copyFixture("simulation", dir.path() / "one");
        c.change(dir.path() / "one");
        std::string message = c.message;
        if (message.empty() && c.options.empty()) {
            TempDir alone;
            const CliRun single = runCli(alone, "simulation", NonSexed,
                                         [&](const TempDir& d) { fs::remove(d.path() / "uncollected.txt"); });
            message = single.err.substr(0, single.err.find('\n'));
        }
        const CliRun run = runMpirun(dir.path(), "-np 1 --wdir zero " + kivraMpi(NonSexed) +
                                                     " : -np 1 --wdir one " + kivraMpi(NonSexed + c.options));
        if (message.empty()) {  // threads of its own are the rank's choice
            EXPECT_EQ(run.exitCode, 0) << c.name << "\n" << run.err;
            EXPECT_EQ(run.out, "calculations completed!\n") << c.name;
            continue;
        }
        EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.name;
        EXPECT_EQ(run.err.rfind("Rank 1 on ", 0), 0u) << c.name << "\n" << run.err;
        EXPECT_NE(run.err.find(": " + message + "\n"), std::string::npos) << c.name << "\n" << run.err;
        EXPECT_EQ(occurrences(run.err, message), 1u) << c.name;
        EXPECT_FALSE(fs::exists(dir.path() / "zero" / "run")) << c.name;
    }
}

}  // namespace
