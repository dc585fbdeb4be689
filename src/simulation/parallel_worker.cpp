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

}  // namespace

Status ParallelWorker::workBlocks(const BlockFeed& feed) {
    std::mutex mutex;
    std::condition_variable changed;
    std::list<HeldBlock> held;  // in job order
    bool fetching = false, ended = false, failed = false;
    const auto threads = static_cast<std::uint64_t>(parts_.size());

    // One thread: runs of the earliest block with jobs left; when every held block is taken, the
    // thread that comes free first fetches the next block while the others wait for it.
    auto serve = [&](int part) -> Status {
        IterationWorker& worker = *parts_[static_cast<std::size_t>(part)];
        std::vector<std::string> results;
        std::unique_lock lock(mutex);
        while (true) {
            if (failed) return {};
            auto block =
                std::find_if(held.begin(), held.end(), [](const HeldBlock& b) { return !b.allTaken(); });
            if (block == held.end()) {
                if (ended) return {};
                if (fetching) {
                    changed.wait(lock);
                    continue;
                }
                fetching = true;
                lock.unlock();
                HeldBlock next;
                const bool got = feed.next(next.first, next.count);
                lock.lock();
                fetching = false;
                if (!got) {
                    ended = true;
                } else {
                    // Runs of two jobs, or fewer so that a small block still spreads over the threads.
                    next.runLength = std::clamp<std::uint64_t>((next.count + threads - 1) / threads, 1, 2);
                    next.nextJob = next.first;
                    next.results.resize(next.count);
                    held.push_back(std::move(next));
                }
                changed.notify_all();
                continue;
            }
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
                held.erase(block);
                lock.unlock();
                status = feed.done(whole.first, whole.count, whole.results);
                lock.lock();
                if (!status) return status;
            }
        }
    };
    // The first failure (or what a thread threw) stops every thread and goes to the feed at once.
    return runSideBySide(static_cast<int>(threads), [&](int part) -> Status {
        TaskFailures own;
        own.run([&] { return serve(part); });
        const Status status = own.first();
        if (!status) {
            bool first = false;
            {
                std::lock_guard lock(mutex);
                first = !failed;
                failed = true;
            }
            changed.notify_all();
            if (first) feed.failed(status);
        }
        return status;
    });
}

std::unique_ptr<IterationWorker> makeParallelWorker(int threads, const WorkerFactory& make, Status& status) {
    std::vector<std::unique_ptr<IterationWorker>> parts(static_cast<std::size_t>(threads < 1 ? 1 : threads));
    std::vector<Status> made(parts.size());
    if (Status st = runSideBySide(static_cast<int>(parts.size()),
                                  [&](int k) -> Status {
                                      parts[k] = make(made[k]);
                                      return {};
                                  });
        !st) {
        status = st;
        return nullptr;
    }
    for (std::size_t k = 0; k < parts.size(); ++k) {
        if (!parts[k]) {
            status = made[k] ? Status::error("A worker of the run could not be made") : made[k];
            return nullptr;
        }
    }
    status = {};
    if (parts.size() == 1) return std::move(parts[0]);
    return std::make_unique<ParallelWorker>(std::move(parts));
}

}  // namespace kivra
