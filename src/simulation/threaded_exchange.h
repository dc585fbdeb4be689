#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"
#include "model/parallel_tasks.h"
#include "simulation/iteration_exchange.h"
#include "simulation/loci_sets.h"
#include "simulation/simulation_run.h"

namespace kivra {

// Works out the iterations of a run on threads of this process, one worker per thread: each draws
// the iterations it is handed and only replays the draws of the others, so the drawing, which must
// follow the run's order, is spread over the threads as well as the allocation. Blocks of jobs are
// handed out in increasing order as threads come free, never further ahead of the merge than the
// window.
class ThreadedExchange : public IterationExchange {
  public:
    ThreadedExchange(std::vector<std::unique_ptr<IterationWorker>> workers, std::uint64_t blockSize,
                     std::uint64_t window);
    ~ThreadedExchange() override;
    ThreadedExchange(const ThreadedExchange&) = delete;
    ThreadedExchange& operator=(const ThreadedExchange&) = delete;

    void open(std::uint64_t end) override;
    // The threads end, each ending its worker, while the merge ends the run.
    void allTaken() override;
    Status take(std::uint64_t job, std::string& result) override;

  private:
    // The workers past the first finish their set-up on their own threads, copying the first's, which
    // therefore starts its jobs only once they all have. False: the run fails (or ends) first.
    bool finishSetUp(IterationWorker& worker);
    bool othersSetUp();
    void serve(IterationWorker& worker);
    // A failure of the block from fromJob on; one of no job (a thread that could not run) fails them all.
    void fail(const Status& status, std::uint64_t fromJob = 0);

    std::mutex mutex_;
    // Apart, so that a result wakes only the merge and a merged job only workers waiting for room.
    std::condition_variable arrived_, roomAhead_;
    int waitingForRoom_ = 0;
    std::uint64_t awaited_ = UINT64_MAX;  // the job the merge waits for, if it waits
    std::vector<std::unique_ptr<IterationWorker>> workers_;
    std::map<std::uint64_t, std::string> results_;
    std::uint64_t blockSize_, window_;
    std::uint64_t end_ = 0, next_ = 0, taken_ = 0;
    std::size_t setUp_ = 0;  // workers past the first that finished their set-up, well or not
    bool stopping_ = false;
    std::optional<Failure> failure_;         // of the failed block of the lowest jobs
    std::uint64_t failedFrom_ = UINT64_MAX;  // its first job
    TaskGroup serving_;                      // last: its tasks end before the members they use
};

// The workers of a run, one per thread: makeWorkers(count, status) gives count of them, or none and
// the failure.
using WorkerMaker = std::function<std::vector<std::unique_ptr<IterationWorker>>(int count, Status& status)>;

// One worker per thread for a run of `jobs` iterations, made by makeWorkers; none when fewer than two
// threads are asked for, when the run has too few iterations to keep them busy (its iterations then
// use the threads inside each allocation), or when the workers cannot be made (the run then reports
// the problem itself). When making them ran out of memory, none and that failure.
std::unique_ptr<ThreadedExchange> threadedExchangeFor(int threads, std::uint64_t jobs,
                                                      const WorkerMaker& makeWorkers, Status& failure);

// Runs a simulation through runEngine(settings). Without an exchange of the caller's, several threads
// and enough iterations, each thread gets a worker of its own (makeWorkers(settings, count, status),
// each worker single-threaded) and the engine merges what they work out, so the drawing, serial by
// nature, is shared out too. A failure caused by Cancel reads as cancelled.
template <typename Settings, typename MakeWorkers, typename RunEngine>
SimulationOutcome runOnThreads(const Settings& settings, int locusCount, MakeWorkers makeWorkers,
                               RunEngine runEngine) {
    if (!settings.exchange) {
        const std::uint64_t jobs =
            simulationJobCount(settings.strategy, locusCount, settings.startSize, settings.iterations);
        Status failure;
        auto exchange = threadedExchangeFor(
            effectiveThreadCount(settings.threads), jobs,
            [&](int count, Status& status) { return makeWorkers(settings, count, status); }, failure);
        if (!failure) return {RunResult::Failed, failure.message()};
        if (exchange) {
            Settings merged = settings;
            merged.exchange = exchange.get();
            return outcomeOfCancellable(runEngine(merged), settings.cancel);
        }
    }
    return outcomeOfCancellable(runEngine(settings), settings.cancel);
}

}  // namespace kivra
