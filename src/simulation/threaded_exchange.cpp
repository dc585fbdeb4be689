#include "simulation/threaded_exchange.h"

#include <algorithm>

namespace kivra {

ThreadedExchange::ThreadedExchange(std::vector<std::unique_ptr<IterationWorker>> workers,
                                   std::uint64_t blockSize, std::uint64_t window)
    : workers_(std::move(workers)),
      blockSize_(std::max<std::uint64_t>(blockSize, 1)),
      window_(std::max<std::uint64_t>(window, blockSize_)) {
    // Each thread ends its worker itself, so that the workers' memory goes back side by side, each to
    // the heap of the thread that made it, rather than one worker after another on the merging thread.
    for (std::size_t k = 0; k < workers_.size(); ++k)
        fail(serving_.start(
            [this, k, &worker = workers_[k]] {
                if (k > 0 && !finishSetUp(*worker)) return Status{};
                if (k == 0 && !othersSetUp()) return Status{};
                serve(*worker);
                worker.reset();
                return Status{};
            },
            [this](const Status& status) { fail(status); }));
}

bool ThreadedExchange::finishSetUp(IterationWorker& worker) {
    TaskFailures setUp;
    setUp.run([&] { return worker.finishSetUp(); });
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++setUp_;
    }
    roomAhead_.notify_all();
    fail(setUp.first());
    return static_cast<bool>(setUp.first());
}

bool ThreadedExchange::othersSetUp() {
    std::unique_lock<std::mutex> lock(mutex_);
    roomAhead_.wait(lock, [&] { return stopping_ || failure_ || setUp_ + 1 >= workers_.size(); });
    return !stopping_ && !failure_;
}

void ThreadedExchange::allTaken() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    roomAhead_.notify_all();
}

ThreadedExchange::~ThreadedExchange() {
    allTaken();
    (void)serving_.wait();
}

void ThreadedExchange::fail(const Status& status, std::uint64_t fromJob) {
    if (status) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (fromJob < failedFrom_) {
            failedFrom_ = fromJob;
            failure_ = status.failure();
        }
    }
    arrived_.notify_all();
    roomAhead_.notify_all();
}

void ThreadedExchange::open(std::uint64_t end) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        end_ = std::max(end_, end);
    }
    roomAhead_.notify_all();
}

Status ThreadedExchange::take(std::uint64_t job, std::string& result) {
    std::unique_lock<std::mutex> lock(mutex_);
    // A job before the first failed block still gets its result: the run then fails where a run on
    // one thread fails, at the first job that fails, whichever thread met its failure first.
    awaited_ = job;
    arrived_.wait(lock, [&] { return results_.count(job) != 0 || job >= failedFrom_; });
    awaited_ = UINT64_MAX;
    auto found = results_.find(job);
    if (found == results_.end()) return *failure_;
    result = std::move(found->second);
    results_.erase(found);
    taken_ = job + 1;
    // Waiting workers wake once a quarter of the window is free, not at every job merged.
    const std::uint64_t room = taken_ + window_ > next_ ? taken_ + window_ - next_ : 0;
    const bool wake = waitingForRoom_ > 0 && next_ < end_ &&
                      room >= std::min(std::max(blockSize_, window_ / 4), end_ - next_);
    lock.unlock();
    if (wake) roomAhead_.notify_all();
    return {};
}

void ThreadedExchange::serve(IterationWorker& worker) {
    std::vector<std::string> block;
    while (true) {
        std::uint64_t first = 0, count = 0;
        bool awaited = false;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++waitingForRoom_;
            roomAhead_.wait(
                lock, [&] { return stopping_ || failure_ || (next_ < end_ && next_ < taken_ + window_); });
            --waitingForRoom_;
            if (stopping_ || failure_) return;
            first = next_;
            // Near the end of what is open, single jobs, so that the last (and largest) loci sets keep
            // every thread busy rather than a few threads with a block each.
            const std::uint64_t size = end_ - next_ < 4 * workers_.size() * blockSize_ ? 1 : blockSize_;
            count = std::min({size, end_ - next_, taken_ + window_ - next_});
            next_ += count;
        }
        if (Status status = worker.work(first, count, block); !status) {
            fail(status, first);
            return;
        }
        {
            std::lock_guard<std::mutex> lock(mutex_);
            for (std::uint64_t k = 0; k < count; ++k) results_[first + k] = std::move(block[k]);
            awaited = awaited_ >= first && awaited_ < first + count;
        }
        if (awaited) arrived_.notify_one();
    }
}

std::unique_ptr<ThreadedExchange> threadedExchangeFor(int threads, std::uint64_t jobs,
                                                      const WorkerMaker& makeWorkers, Status& failure) {
    failure = {};
    if (threads < 2 || jobs < 2 * static_cast<std::uint64_t>(threads)) return nullptr;
    Status made;
    std::vector<std::unique_ptr<IterationWorker>> workers = makeWorkers(threads, made);
    if (!made) {
        if (isOutOfMemory(made)) failure = made;
        return nullptr;
    }
    if (workers.size() != static_cast<std::size_t>(threads)) return nullptr;
    for (const auto& worker : workers)
        if (!worker) return nullptr;
    // Small blocks keep the threads level; the window bounds the results waiting for the merge, wide
    // enough that a slow set (the larger loci sets) does not hold the other threads back.
    const std::uint64_t window = 32 * static_cast<std::uint64_t>(threads);
    return std::make_unique<ThreadedExchange>(std::move(workers), 2, window);
}

}  // namespace kivra
