#include "simulation/parallel_worker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace kivra {
namespace {

// Works out job j as "job j", after the delay given for it; the jobs given a failure fail with it.
// Keeps the runs it was asked for, to check that each thread sees its jobs in increasing order.
class ScriptedWorker : public IterationWorker {
  public:
    ScriptedWorker(std::map<std::uint64_t, int> delaysMs, std::map<std::uint64_t, std::string> failures)
        : delays_(std::move(delaysMs)), failures_(std::move(failures)) {}

    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        runs.push_back({first, count});
        results.clear();
        for (std::uint64_t job = first; job < first + count; ++job) {
            if (const auto d = delays_.find(job); d != delays_.end())
                std::this_thread::sleep_for(std::chrono::milliseconds(d->second));
            if (const auto f = failures_.find(job); f != failures_.end()) return Status::error(f->second);
            results.push_back("job " + std::to_string(job));
        }
        return {};
    }

    std::vector<std::pair<std::uint64_t, std::uint64_t>> runs;

  private:
    std::map<std::uint64_t, int> delays_;
    std::map<std::uint64_t, std::string> failures_;
};

// Blocks of `size` jobs up to `end`, and what the worker gave back.
struct Feed {
    std::mutex mutex;
    std::deque<std::pair<std::uint64_t, std::uint64_t>> blocks;
    std::vector<std::uint64_t> doneOrder;  // the first job of each block done
    std::map<std::uint64_t, std::string> results;
    std::vector<std::string> failures;
    std::uint64_t failingDone = UINT64_MAX;  // the block whose done fails

    Feed(std::uint64_t size, std::uint64_t end) {
        for (std::uint64_t first = 0; first < end; first += size)
            blocks.push_back({first, std::min(size, end - first)});
    }
    IterationWorker::BlockFeed feed() {
        IterationWorker::BlockFeed f;
        f.next = [this](std::uint64_t& first, std::uint64_t& count) {
            std::lock_guard lock(mutex);
            if (blocks.empty() || !failures.empty()) return false;
            std::tie(first, count) = blocks.front();
            blocks.pop_front();
            return true;
        };
        f.done = [this](std::uint64_t first, std::uint64_t count, std::vector<std::string>& r) {
            std::lock_guard lock(mutex);
            if (first == failingDone) return Status::error("too large");
            doneOrder.push_back(first);
            EXPECT_EQ(r.size(), count);
            for (std::uint64_t k = 0; k < count && k < r.size(); ++k) results[first + k] = r[k];
            return Status{};
        };
        f.failed = [this](const Status& failure) {
            std::lock_guard lock(mutex);
            failures.push_back(failure.message());
        };
        return f;
    }
};

std::unique_ptr<ParallelWorker> twoThreads(const std::map<std::uint64_t, int>& delays,
                                           const std::map<std::uint64_t, std::string>& failures,
                                           std::vector<ScriptedWorker*>& parts) {
    std::vector<std::unique_ptr<IterationWorker>> made;
    for (int k = 0; k < 2; ++k) {
        auto part = std::make_unique<ScriptedWorker>(delays, failures);
        parts.push_back(part.get());
        made.push_back(std::move(part));
    }
    return std::make_unique<ParallelWorker>(std::move(made));
}

// While one thread works on a slow run, the other goes on with the next blocks: they are done before
// the block of the slow run. Every job's result reaches its place, and each thread is asked for its
// jobs in increasing order.
TEST(ParallelWorkerBlocks, AThreadDoneEarlyGoesOnWithTheNextBlock) {
    std::vector<ScriptedWorker*> parts;
    auto worker = twoThreads({{0, 300}}, {}, parts);
    Feed feed(4, 19);
    ASSERT_TRUE(worker->workBlocks(feed.feed()));
    EXPECT_TRUE(feed.failures.empty());
    ASSERT_EQ(feed.results.size(), 19u);
    for (const auto& [job, result] : feed.results) EXPECT_EQ(result, "job " + std::to_string(job));
    ASSERT_EQ(feed.doneOrder.size(), 5u);
    EXPECT_EQ(feed.doneOrder.back(), 0u) << "the block of the slow run was not the last one done";
    for (const ScriptedWorker* part : parts)
        for (std::size_t k = 1; k < part->runs.size(); ++k)
            EXPECT_GE(part->runs[k].first, part->runs[k - 1].first + part->runs[k - 1].second);
}

// A failing job or a failing done: the failure goes to the feed once, no block past it is asked for,
// and workBlocks returns it.
TEST(ParallelWorkerBlocks, TheFirstFailureStopsEveryThread) {
    struct Case {
        const char* what;
        std::map<std::uint64_t, std::string> failures;
        std::uint64_t failingDone;
        std::string failure;
    };
    const Case cases[] = {
        {"a failing job", {{9, "failed at 9"}}, UINT64_MAX, "failed at 9"},
        {"a failing done", {}, 8, "too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ScriptedWorker*> parts;
        auto worker = twoThreads({}, c.failures, parts);
        Feed feed(4, 400);
        feed.failingDone = c.failingDone;
        const Status status = worker->workBlocks(feed.feed());
        ASSERT_FALSE(status);
        EXPECT_EQ(status.message(), c.failure);
        EXPECT_EQ(feed.failures, std::vector<std::string>{c.failure});
        EXPECT_FALSE(feed.blocks.empty());
        EXPECT_EQ(feed.results.count(9), 0u);
    }
}

}  // namespace
}  // namespace kivra
