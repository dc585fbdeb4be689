#include "simulation/parallel_worker.h"

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>

#include "model/parallel_tasks.h"

namespace kivra {

Status ParallelWorker::work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
    results.clear();
    const std::uint64_t parts = parts_.size();
    std::vector<std::vector<std::string>> blocks(parts_.size());
    // Part k works out the k-th run of consecutive jobs; every part sees its jobs in increasing order
    // from one block to the next.
    auto runOf = [&](std::uint64_t k) { return first + count * k / parts; };
    const Status worked = runSideBySide(static_cast<int>(parts), [&](int part) -> Status {
        const auto k = static_cast<std::uint64_t>(part);
        if (runOf(k + 1) == runOf(k)) return {};
        return parts_[k]->work(runOf(k), runOf(k + 1) - runOf(k), blocks[k]);
    });
    if (!worked) return worked;
    results.reserve(count);
    for (auto& block : blocks)
        for (std::string& r : block) results.push_back(std::move(r));
    return {};
}

namespace {

// A block of the feed while its runs are worked out.
struct HeldBlock {
    std::uint64_t first = 0, count = 0;
    std::uint64_t runLength = 1;
    std::uint64_t nextJob = 0;  // the first job no thread has taken yet
    int running = 0;            // runs taken and not yet ended
    std::vector<std::string> results;
    bool allTaken() const { return nextJob == first + count; }
};

// The blocks of the feed held while the threads work them out, shared by the threads.
class SharedBlocks {
  public:
    SharedBlocks(const IterationWorker::BlockFeed& feed, std::uint64_t threads)
        : feed_(feed), threads_(threads) {}

    // One thread: runs of the earliest block with jobs left; when every held block is taken, the
    // thread that comes free first fetches the next block while the others wait for it.
    Status serve(IterationWorker& worker);

    // The first failure (or what a thread threw) stops every thread and goes to the feed at once.
    void fail(const Status& status);

  private:
    using Held = std::list<HeldBlock>;
    void fetchNext(std::unique_lock<std::mutex>& lock);
    Status workRun(IterationWorker& worker, Held::iterator block, std::unique_lock<std::mutex>& lock,
                   std::vector<std::string>& results);

    const IterationWorker::BlockFeed& feed_;
    const std::uint64_t threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    Held held_;  // in job order
    bool fetching_ = false, ended_ = false, failed_ = false;
};

Status SharedBlocks::serve(IterationWorker& worker) {
    std::vector<std::string> results;
    std::unique_lock lock(mutex_);
    while (!failed_) {
        const auto block =
            std::find_if(held_.begin(), held_.end(), [](const HeldBlock& b) { return !b.allTaken(); });
        if (block != held_.end()) {
            if (Status status = workRun(worker, block, lock, results); !status) return status;
        } else if (ended_) {
            return {};
        } else if (fetching_) {
            changed_.wait(lock);
        } else {
            fetchNext(lock);
        }
    }
    return {};
}

void SharedBlocks::fetchNext(std::unique_lock<std::mutex>& lock) {
    fetching_ = true;
    lock.unlock();
    HeldBlock next;
    const bool got = feed_.next(next.first, next.count);
    lock.lock();
    fetching_ = false;
    if (!got) {
        ended_ = true;
    } else {
        // Runs of two jobs, or fewer so that a small block still spreads over the threads.
        next.runLength = std::clamp<std::uint64_t>((next.count + threads_ - 1) / threads_, 1, 2);
        next.nextJob = next.first;
        next.results.resize(next.count);
        held_.push_back(std::move(next));
    }
    changed_.notify_all();
}

// Takes the block's next run and works it out; the thread that ends a block's last run hands the
// whole block to the feed.
Status SharedBlocks::workRun(IterationWorker& worker, Held::iterator block,
                             std::unique_lock<std::mutex>& lock, std::vector<std::string>& results) {
    const std::uint64_t start = block->nextJob;
    const std::uint64_t length = std::min(block->runLength, block->first + block->count - start);
    block->nextJob += length;
    ++block->running;
    lock.unlock();
    Status status = worker.work(start, length, results);
    lock.lock();
    --block->running;
    if (!status) return status;
    for (std::uint64_t k = 0; k < length && k < results.size(); ++k)
        block->results[start - block->first + k] = std::move(results[k]);
    if (block->running == 0 && block->allTaken()) {
        HeldBlock whole = std::move(*block);
        held_.erase(block);
        lock.unlock();
        status = feed_.done(whole.first, whole.count, whole.results);
        lock.lock();
    }
    return status;
}

void SharedBlocks::fail(const Status& status) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        first = !failed_;
        failed_ = true;
    }
    changed_.notify_all();
    if (first) feed_.failed(status);
}

}  // namespace

// A thread that cannot start (no memory for it) fails the feed at once, as a failing job would.
Status ParallelWorker::workBlocks(const BlockFeed& feed) {
    SharedBlocks blocks(feed, static_cast<std::uint64_t>(parts_.size()));
    auto serve = [&](std::size_t part) -> Status {
        TaskFailures own;
        own.run([&] { return blocks.serve(*parts_[part]); });
        const Status status = own.first();
        if (!status) blocks.fail(status);
        return status;
    };
    TaskGroup others;
    for (std::size_t k = 1; k < parts_.size(); ++k)
        if (Status started = others.start([&serve, k] { return serve(k); }); !started) blocks.fail(started);
    const Status first = serve(0);
    const Status rest = others.wait();
    return first ? rest : first;
}

}  // namespace kivra
