#include "simulation/simulation_pipeline.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "simulation/pipeline_worker.h"

namespace kivra {
namespace {

struct FakeIteration : ModeIteration {
    std::string drawn, allocated;
};

// A mode whose draws are a counter (as a random source in run order) and whose writing side logs
// what the pipeline asks of it; its loci sets reach the minimal subsets' criterion from reachSize on.
class LoggingMode : public RunWriting, public IterationDrawing {
  public:
    int reachSize = 99;
    bool stepping = false;
    int failingDraw = 0;  // the draw (from 1) that fails; 0: none
    std::vector<std::string> log;
    int draws = 0;

    Status prepareRun() override {
        note("prepare");
        return {};
    }
    Status startRun(bool& steppingError) override {
        steppingError = stepping;
        note("start");
        return {};
    }
    void startSet(const IterationPlace& p) override {
        note("set " + std::to_string(p.set.ordinal) + " size " + std::to_string(p.set.size) +
             (p.sizeStarts ? " banner" : ""));
    }
    Status decode(std::string_view payload, std::uint64_t, const IterationPlace&, IterationPtr& it) override {
        auto f = std::make_unique<FakeIteration>();
        const std::string text(payload);
        f->drawn = text.substr(0, text.find('|'));
        f->allocated = text.substr(text.find('|') + 1);
        it = std::move(f);
        return {};
    }
    void merge(const IterationPlace& p, ModeIteration& it) override {
        const auto& f = static_cast<FakeIteration&>(it);
        note("merge " + std::to_string(p.set.ordinal) + "." + std::to_string(p.iteration) + " " + f.drawn +
             "/" + f.allocated);
    }
    bool endSet(const IterationPlace& p, ModeIteration&) override {
        note("end " + std::to_string(p.set.ordinal));
        return p.set.size >= reachSize;
    }
    void writeCriterionReached(int size) override { note("reached " + std::to_string(size)); }
    void endRun() override { note("end of run"); }
    Status commit(RunEnd end) override {
        note(end == RunEnd::Completed ? "commit completed" : "commit stepping error");
        return {};
    }
    SimulationOutcome completed() override { return {RunResult::Completed, "done"}; }

    Status prepareWorker() override { return {}; }
    void enterSet(const LociSet&) override {}
    Status draw(const IterationPlace&, IterationPtr& it) override {
        if (++draws == failingDraw) return Status::error("draw " + std::to_string(draws) + " failed");
        auto f = std::make_unique<FakeIteration>();
        f->drawn = "d" + std::to_string(draws);
        it = std::move(f);
        return {};
    }
    void replay(const IterationPlace&) override { ++draws; }
    bool allocationUsesThreads() const override { return true; }
    void allocate(ModeIteration& it, int) const override { static_cast<FakeIteration&>(it).allocated = "a"; }
    std::string encode(std::uint64_t, ModeIteration& it) override {
        const auto& f = static_cast<FakeIteration&>(it);
        return f.drawn + "|" + f.allocated;
    }

  private:
    void note(std::string line) { log.push_back(std::move(line)); }
};

// An exchange whose jobs a worker of its own works out one by one as they are taken.
class WorkingExchange : public IterationExchange {
  public:
    WorkingExchange(const PipelineSettings& s, LoggingMode& mode) : worker_(s, mode) {
        EXPECT_TRUE(worker_.prepare());
    }
    void open(std::uint64_t end) override { opened.push_back(end); }
    Status take(std::uint64_t job, std::string& result) override {
        if (opened.empty() || job >= opened.back())
            return Status::error("job " + std::to_string(job) + " not open");
        std::vector<std::string> results;
        if (Status st = worker_.work(job, 1, results); !st) return st;
        result = results.at(0);
        return {};
    }
    std::vector<std::uint64_t> opened;

  private:
    PipelineWorker worker_;
};

PipelineSettings settingsFor(LociStrategy strategy, const LociChoice& loci, int threads) {
    PipelineSettings s;
    s.strategy = strategy;
    s.loci = &loci;
    s.locusCount = 3;
    s.startSize = 1;
    s.iterations = 2;
    s.threads = threads;
    return s;
}

std::vector<std::string> merges(int sets) {
    std::vector<std::string> lines;
    for (int set = 0, draw = 0; set < sets; ++set)
        for (int i = 0; i < 2; ++i)
            lines.push_back("merge " + std::to_string(set) + "." + std::to_string(i) + " d" +
                            std::to_string(++draw) + "/a");
    return lines;
}

// Minimal subsets over 3 loci, reaching the criterion at size 2: the sets of sizes 1 and 2 and none of
// size 3, each started and ended around its iterations, the banners at the start of a size, the
// success line after the last set of the size; the same whether the iterations are drawn on one
// thread or three, or taken from an exchange.
TEST(SimulationPipeline, WalksTheMinimalSubsetsInOneOrderDrawnOrExchanged) {
    std::vector<std::string> expected{"prepare", "start"};
    const std::vector<std::string> merged = merges(6);
    for (int set = 0; set < 6; ++set) {
        const int size = set < 3 ? 1 : 2;
        expected.push_back("set " + std::to_string(set) + " size " + std::to_string(size) +
                           (set == 0 || set == 3 ? " banner" : ""));
        expected.push_back(merged[2 * set]);
        expected.push_back(merged[2 * set + 1]);
        expected.push_back("end " + std::to_string(set));
    }
    expected.insert(expected.end(), {"reached 2", "end of run", "commit completed"});

    const LociChoice loci;
    for (int threads : {1, 3, 0}) {
        SCOPED_TRACE(threads == 0 ? "exchanged" : std::to_string(threads) + " threads");
        PipelineSettings s = settingsFor(LociStrategy::MinimalSubsets, loci, threads == 0 ? 1 : threads);
        LoggingMode mode, workerMode;
        mode.reachSize = 2;
        std::vector<SimulationProgress> progress;
        s.progress = [&](const SimulationProgress& p) { progress.push_back(p); };
        std::unique_ptr<WorkingExchange> exchange;
        if (threads == 0) {
            exchange = std::make_unique<WorkingExchange>(s, workerMode);
            s.exchange = exchange.get();
        }
        const SimulationOutcome outcome = SimulationPipeline(s, mode, mode).run();
        EXPECT_EQ(outcome.result, RunResult::Completed);
        EXPECT_EQ(mode.log, expected);
        // Nothing is drawn past the size that reached the criterion.
        EXPECT_EQ(threads == 0 ? workerMode.draws : mode.draws, 12);
        if (exchange) {
            EXPECT_EQ(exchange->opened, (std::vector<std::uint64_t>{6, 12}));
        }
        ASSERT_EQ(progress.size(), 12u);
        EXPECT_EQ(progress.back().subset, 6u);
        EXPECT_EQ(progress.back().subsetTotal, 7u);
        EXPECT_EQ(progress.back().iteration, 2);
    }
}

// The other strategies open every job at once and run every set.
TEST(SimulationPipeline, OpensEveryJobOfTheOtherStrategiesAtOnce) {
    struct Case {
        LociStrategy strategy;
        std::uint64_t jobs;
    };
    const LociChoice loci = [] {
        LociChoice c;
        c.allLoci = true;
        c.sequenceIndices = {1, 2, 3};
        return c;
    }();
    for (const Case& c : {Case{LociStrategy::YourChoice, 2}, Case{LociStrategy::CumulativeSequence, 6},
                          Case{LociStrategy::AllSubsets, 14}}) {
        SCOPED_TRACE(static_cast<int>(c.strategy));
        PipelineSettings s = settingsFor(c.strategy, loci, 1);
        LoggingMode mode, workerMode;
        mode.reachSize = 1;  // read by minimal subsets alone
        WorkingExchange exchange(s, workerMode);
        s.exchange = &exchange;
        EXPECT_EQ(SimulationPipeline(s, mode, mode).run().result, RunResult::Completed);
        EXPECT_EQ(exchange.opened, std::vector<std::uint64_t>{c.jobs});
        EXPECT_EQ(workerMode.draws, static_cast<int>(c.jobs));
        EXPECT_EQ(mode.log.back(), "commit completed");
    }
}

TEST(SimulationPipeline, EndsWithTheSteppingErrorOrTheFailureOfADraw) {
    const LociChoice loci;
    const PipelineSettings s = settingsFor(LociStrategy::AllSubsets, loci, 1);
    LoggingMode stepping;
    stepping.stepping = true;
    const SimulationOutcome steppingEnd = SimulationPipeline(s, stepping, stepping).run();
    EXPECT_EQ(steppingEnd.result, RunResult::SteppingError);
    EXPECT_EQ(stepping.log, (std::vector<std::string>{"prepare", "start", "commit stepping error"}));
    EXPECT_EQ(stepping.draws, 0);

    LoggingMode failing;
    failing.failingDraw = 5;
    const SimulationOutcome failed = SimulationPipeline(s, failing, failing).run();
    EXPECT_EQ(failed.result, RunResult::Failed);
    EXPECT_EQ(failed.message, "draw 5 failed");
    // What was drawn before the failure is merged; nothing is put in place.
    EXPECT_EQ(failing.log.back(), "end 1");
}

// A worker handed the jobs from 3 on replays the draws of the jobs before: its results are those a
// worker handed every job gives for them.
TEST(PipelineWorker, ReplaysTheJobsBeforeItsBlock) {
    const LociChoice loci;
    const PipelineSettings s = settingsFor(LociStrategy::AllSubsets, loci, 2);
    LoggingMode all, part;
    PipelineWorker everyJob(s, all), fromThree(s, part);
    ASSERT_TRUE(everyJob.prepare());
    ASSERT_TRUE(fromThree.prepare());
    std::vector<std::string> every, some;
    ASSERT_TRUE(everyJob.work(0, 14, every));
    ASSERT_TRUE(fromThree.work(3, 4, some));
    EXPECT_EQ(some, std::vector<std::string>(every.begin() + 3, every.begin() + 7));
    EXPECT_EQ(some.front(), "d4|a");
    EXPECT_FALSE(fromThree.work(2, 1, some));  // behind the jobs already worked
    const Status past = fromThree.work(10, 5, some);
    EXPECT_FALSE(past);
    EXPECT_EQ(past.message(), "Iteration job 14 is past the end of the run");
}

}  // namespace
}  // namespace kivra
