// A run whose iterations are worked out by separate workers, each replaying the draws of the
// iterations it does not work out (as the processes of a cluster run do), writes the same bytes as the
// run on its own threads: every file is compared with the expected files of the end-to-end runs.
#include <gtest/gtest.h>

#include <CLI/CLI.hpp>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/simulation_request.h"
#include "cli/cli_run.h"
#include "command_line/simulate_command.h"
#include "support/run_record_check.h"
#include "support/test_files.h"

namespace fs = std::filesystem;
using kivra::test::fileNames;
using kivra::test::readBytes;
using kivra::test::resultFileNames;
using kivra::test::TempDir;

namespace kivra {
namespace {

// Two workers take blocks of 1, 2 and 3 jobs in turns; each skips the other's blocks.
class TwoWorkerExchange : public IterationExchange {
  public:
    TwoWorkerExchange(std::unique_ptr<IterationWorker> a, std::unique_ptr<IterationWorker> b, long failAt)
        : failAt_(failAt) {
        workers_[0] = std::move(a);
        workers_[1] = std::move(b);
    }
    void open(std::uint64_t end) override {
        EXPECT_GE(end, end_) << "the open limit went down";
        end_ = end;
    }
    Status take(std::uint64_t job, std::string& result) override {
        if (failAt_ >= 0 && job == static_cast<std::uint64_t>(failAt_))
            return Status::error("rank 1 stopped: killed");
        if (job >= end_) return Status::error("job " + std::to_string(job) + " taken before it was opened");
        while (!results_.count(job)) {
            const std::uint64_t size = std::min<std::uint64_t>(1 + blocks_ % 3, end_ - next_);
            std::vector<std::string> block;
            if (Status st = workers_[blocks_ % 2]->work(next_, size, block); !st) return st;
            for (std::uint64_t k = 0; k < size; ++k) results_[next_ + k] = std::move(block[k]);
            next_ += size;
            ++blocks_;
        }
        result = std::move(results_[job]);
        results_.erase(job);
        taken_ = job + 1;
        return {};
    }
    std::uint64_t opened() const { return end_; }
    std::uint64_t taken() const { return taken_; }

  private:
    std::unique_ptr<IterationWorker> workers_[2];
    std::map<std::uint64_t, std::string> results_;
    std::uint64_t end_ = 0, next_ = 0, blocks_ = 0, taken_ = 0;
    long failAt_;
};

// Changes the working folder for the life of the object.
class InFolder {
  public:
    explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
    ~InFolder() { fs::current_path(previous_); }

  private:
    fs::path previous_;
};

struct ExchangedRun {
    SimulationOutcome outcome;
    std::uint64_t opened = 0, taken = 0;
};

ExchangedRun runExchanged(const TempDir& dir, const std::string& fixture, const std::string& args,
                          long failAt = -1) {
    for (const auto& entry : fs::directory_iterator(fs::path(KIVRA_CLI_DATA) / fixture))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), dir.path() / entry.path().filename());
    InFolder here(dir.path());
    CLI::App app;
    kivra::SimulateOptions options;
    kivra::command_line::addSimulateCommand(app, options);
    app.parse("simulate " + args + " --threads 2", false);
    std::ostringstream err;
    kivra::Result<kivra::SimulationRequest> prepared =
        kivra::prepareSimulation(options, kivra::ProjectFolder::Create, err);
    EXPECT_TRUE(prepared.ok()) << prepared.message();
    kivra::SimulationRequest request = prepared ? prepared.value() : kivra::SimulationRequest{};
    request.nonSexed.progress = {};
    request.sexedSettings.progress = {};
    Status status[2];
    std::unique_ptr<IterationWorker> workers[2];
    for (int k = 0; k < 2; ++k)
        workers[k] = request.sexed ? makeSexedIterationWorker(request.sexedSettings, status[k])
                                   : makeNonSexedIterationWorker(request.nonSexed, status[k]);
    if (!workers[0] || !workers[1]) return {};
    EXPECT_TRUE(status[0] && status[1]) << status[0].message();
    TwoWorkerExchange exchange(std::move(workers[0]), std::move(workers[1]), failAt);
    request.nonSexed.exchange = &exchange;
    request.sexedSettings.exchange = &exchange;
    ExchangedRun run;
    run.outcome = kivra::runSimulation(request);
    run.opened = exchange.opened();
    run.taken = exchange.taken();
    return run;
}

struct ExchangeCase {
    const char* fixture;
    const char* expected;  // the folder of expected files of the end-to-end run with these options
    std::string args;
};

const std::string NonSexed =
    "--parents parents.txt --uncollected 4 --uncollected-sample uncollected.txt --loci loci.txt --project "
    "run "
    "--offspring-count 12 --iterations 3 --error-model 0.002,0.008,0.98,0.008,0.002 --seed 11";
const std::string Sexed =
    "--males males.txt --females females.txt --loci loci.txt --project run --uncollected-males 2 "
    "--uncollected-male-sample sample.txt --uncollected-females 3 --uncollected-female-sample sample.txt ";

const ExchangeCase cases[] = {
    {"simulation", "choice_parental", NonSexed},
    {"simulation", "choice_preparental_no_uncollected_nothing_kept",
     "--sample sample.txt --collected 6.5 --loci loci.txt --project run --offspring-count 8 --iterations 2 "
     "--error-model 0,0.01,0.98,0.01,0 --tolerance 1 --seed 5 --no-partial 2,1,0 --no-matrices"},
    {"simulation", "sequence", NonSexed + " --sequence Mc3,Ma1,Mb2"},
    {"simulation", "all_subsets", NonSexed + " --strategy all-subsets --start-size 2 --service-file"},
    {"simulation", "minimal_subsets", NonSexed + " --strategy minimal-subsets --criterion 0.45"},
    {"sexed_simulation", "chosen_loci_parental",
     Sexed + "--offspring-count 12 --iterations 3 --seed 11 --error-model 0.002,0.008,0.98,0.008,0.002 "
             "--tolerance 1"},
    {"sexed_simulation", "chosen_locus_preparental_no_uncollected_males",
     "--male-sample sample.txt --female-sample sample.txt --collected-males 3 --collected-females 2.5 "
     "--loci loci.txt --project run --uncollected-females 2 --uncollected-female-sample sample.txt "
     "--offspring-count 9 --iterations 2 --seed 4 --error-model 0,0,1,0,0 --use L2"},
    {"sexed_simulation", "cumulative_preparental",
     "--male-sample sample.txt --female-sample sample.txt --collected-males 3 --collected-females 2.5 "
     "--loci loci.txt --project run --uncollected-males 2 --uncollected-male-sample sample.txt "
     "--uncollected-females 3 --uncollected-female-sample sample.txt --offspring-count 10 --iterations 2 "
     "--seed 5 --error-model 0,0.05,0.9,0.05,0 --sequence L2,L1"},
    {"sexed_simulation", "all_subsets_parental",
     Sexed + "--offspring-count 8 --iterations 2 --seed 6 --error-model 0,0,1,0,0 --strategy all-subsets "
             "--service-file"},
    {"sexed_simulation", "minimal_subsets_nothing_kept",
     Sexed + "--offspring-count 8 --iterations 2 --seed 7 --error-model 0,0,1,0,0 --strategy minimal-subsets "
             "--criterion 0.1 --no-matrices --no-partial mcfc,mcfu,mufc,mufu"},
};

class SimulateExchanged : public ::testing::TestWithParam<ExchangeCase> {};

TEST_P(SimulateExchanged, WritesTheFilesOfTheRunOnItsOwnThreads) {
    const ExchangeCase& c = GetParam();
    TempDir dir;
    const ExchangedRun run = runExchanged(dir, c.fixture, c.args);
    EXPECT_NE(run.outcome.result, RunResult::Failed) << run.outcome.message;
    EXPECT_GT(run.opened, 0u);
    EXPECT_EQ(run.taken, run.opened) << "every opened job is merged";
    const fs::path produced = dir.path() / "run";
    const fs::path expected = fs::path(KIVRA_CLI_DATA) / c.fixture / "expected" / c.expected;
    const auto wanted = fileNames(expected);
    ASSERT_EQ(resultFileNames(produced), wanted);
    for (const auto& name : wanted)
        EXPECT_TRUE(readBytes((produced / name).string()) == readBytes((expected / name).string()))
            << name << " differs from " << (expected / name);
}

INSTANTIATE_TEST_SUITE_P(Simulate, SimulateExchanged, ::testing::ValuesIn(cases), [](const auto& info) {
    return std::string(info.param.fixture) + "_" + info.param.expected;
});

// A worker that stops mid-run ends the run with its message, and no result file reaches the folder.
TEST(SimulateExchanged, AFailedWorkerEndsTheRunWithoutResultFiles) {
    for (const ExchangeCase& c : {cases[3], cases[8]}) {
        TempDir dir;
        const ExchangedRun run = runExchanged(dir, c.fixture, c.args, 3);
        EXPECT_EQ(run.outcome.result, RunResult::Failed);
        EXPECT_EQ(run.outcome.message, "rank 1 stopped: killed");
        EXPECT_EQ(fileNames(dir.path() / "run"), std::set<std::string>()) << c.expected;
    }
}

}  // namespace
}  // namespace kivra
