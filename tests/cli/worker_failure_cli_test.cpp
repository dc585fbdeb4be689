// Running out of memory on a thread other than the main one ends a run as it does on one thread: the
// message "Not enough memory to complete the run" (or the reader's, naming the file it read), exit 1, and no
// result file, neither under its name nor as a left-over temporary file. The failure is injected by a
// preloaded library that makes the Nth allocation on a worker thread fail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "cli/cli_run.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::CliRun;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::TempDir;

namespace {

const std::string Message = "Not enough memory to complete the run\n";

// The message of the run, or the reader's when it ran out of memory reading an input file.
bool outOfMemoryMessage(const std::string& err) {
    if (err == Message) return true;
    return err.starts_with("Not enough memory to read ") && err.find('\n') == err.size() - 1;
}

// kivra-cli in dir with args, the Nth allocation on a worker thread failing (none when 0); allocations
// is set to the number of allocations made on worker threads.
CliRun runFailing(const TempDir& dir, const std::string& args, long failing, long& allocations) {
    const std::string environment =
        "LD_PRELOAD='" KIVRA_FAILING_ALLOCATION "' KIVRA_TEST_FAIL_ALLOCATION=" + std::to_string(failing) +
        " KIVRA_TEST_COUNT_ALLOCATIONS=count.txt ";
    const std::string command = "cd '" + dir.path().string() + "' && " + environment +
                                "'" KIVRA_CLI_PATH "' " + args + " >stdout.txt 2>stderr.txt </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = readBytes(dir.file("stdout.txt"));
    run.err = readBytes(dir.file("stderr.txt"));
    allocations = std::atol(readBytes(dir.file("count.txt")).c_str());
    fs::remove(dir.path() / "count.txt");
    return run;
}

void copyFolder(const fs::path& from, const fs::path& to) {
    for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file())
            fs::copy_file(entry.path(), to / entry.path().filename(), fs::copy_options::overwrite_existing);
}

struct FailureCase {
    const char* name;
    const char* inputs;  // a folder of examples/ or of tests/data/cli
    std::string args;
};

const std::string Examples = KIVRA_EXAMPLES;
const std::string CliData = KIVRA_CLI_DATA;
const std::string NonSexedSimulation =
    "simulate --parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci loci.txt "
    "--project run --offspring-count 12 --iterations 5 --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11 ";
const std::string SexedSimulation =
    "simulate --males males.txt --females females.txt --loci loci.txt --project run "
    "--uncollected-males 2 --uncollected-male-sample sample.txt --uncollected-females 3 "
    "--uncollected-female-sample sample.txt --offspring-count 8 --iterations 4 --seed 6 "
    "--error-model 0,0,1,0,0 ";

const FailureCase failureCases[] = {
    // The pair search, the scores of the parents and the evaluation share out the offspring.
    {"allocation_nonsexed", "/nonsexed",
     "allocate --parents parents.txt --offspring offspring.txt --loci loci.txt --project run --threads 4"},
    {"allocation_sexed", "/sexed",
     "allocate --males males.txt --females females.txt --offspring offspring.txt --loci loci.txt "
     "--project run --threads 4 --table table.tsv"},

    // A worker per thread, each drawing and allocating iterations of its own.
    {"simulation_nonsexed_workers", "simulation", NonSexedSimulation + "--strategy all-subsets --threads 3"},
    {"simulation_sexed_workers", "sexed_simulation", SexedSimulation + "--strategy all-subsets --threads 3"},
    // Too few iterations for a worker per thread: the threads share each allocation.
    {"simulation_threads_in_allocation", "simulation", NonSexedSimulation + "--threads 8"},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WorkerThreadOutOfMemory : public ::testing::TestWithParam<FailureCase> {};

TEST_P(WorkerThreadOutOfMemory, EndsTheRunWithTheMessageAndNoResultFile) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers' runtime must come first among the loaded libraries";
#endif
    const FailureCase& c = GetParam();
    const std::string inputs = c.inputs[0] == '/' ? Examples + c.inputs : CliData + "/" + c.inputs;
    TempDir whole;
    copyFolder(inputs, whole.path());
    long allocations = 0;
    const CliRun completed = runFailing(whole, c.args, 0, allocations);
    ASSERT_EQ(completed.exitCode, 0) << completed.err;
    ASSERT_FALSE(fileNames(whole.path() / "run").empty());
    ASSERT_GT(allocations, 8) << "the run makes too few allocations on worker threads";
    // Which thread makes which allocation varies from run to run: a run that made fewer than the
    // failing number completed and tells nothing.
    int failed = 0;
    for (const long failing : {1L, allocations / 8, allocations / 3}) {
        TempDir dir;
        copyFolder(inputs, dir.path());
        long made = 0;
        const CliRun run = runFailing(dir, c.args, failing, made);
        if (made < failing && run.exitCode == 0) continue;
        ++failed;
        EXPECT_EQ(run.exitCode, 1) << "allocation " << failing << ": " << run.err;
        EXPECT_TRUE(outOfMemoryMessage(run.err)) << "allocation " << failing << ": " << run.err;
        EXPECT_EQ(run.out.find("ompleted"), std::string::npos) << "allocation " << failing << ": " << run.out;
        EXPECT_EQ(fileNames(dir.path() / "run"), std::set<std::string>{}) << "allocation " << failing;
        EXPECT_FALSE(fs::exists(dir.path() / "table.tsv")) << "allocation " << failing;
    }
    EXPECT_GE(failed, 1);
}

INSTANTIATE_TEST_SUITE_P(WorkerThreads, WorkerThreadOutOfMemory, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
