#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simulation/iteration_exchange.h"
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
    Status take(std::uint64_t job, std::string& result) override;

  private:
    void serve(IterationWorker& worker);

    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<IterationWorker>> workers_;
    std::vector<std::thread> threads_;
    std::map<std::uint64_t, std::string> results_;
    std::uint64_t blockSize_, window_;
    std::uint64_t end_ = 0, next_ = 0, taken_ = 0;
    bool stopping_ = false;
    Status failure_;
};

// The iterations (jobs) of a run: loci sets x iterations, at most UINT64_MAX.
std::uint64_t simulationJobCount(LociStrategy strategy, int locusCount, int startSize, int iterations);

// One worker per thread for a run of `jobs` iterations, made by makeWorker (called from several
// threads at once); none when fewer than two
// threads are asked for, when the run has too few iterations to keep them busy (its iterations then
// use the threads inside each allocation), or when a worker cannot be made (the run then reports
// the problem itself).
std::unique_ptr<ThreadedExchange> threadedExchangeFor(
    int threads, std::uint64_t jobs, const std::function<std::unique_ptr<IterationWorker>()>& makeWorker);

}  // namespace kivra
