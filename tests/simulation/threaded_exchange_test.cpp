#include "simulation/threaded_exchange.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

namespace kivra {
namespace {

// Works out job j as "job j", after the delay given for it; the jobs given a failure fail with it.
class ScriptedWorker : public IterationWorker {
  public:
    ScriptedWorker(std::map<std::uint64_t, int> delaysMs, std::map<std::uint64_t, std::string> failures)
        : delays_(std::move(delaysMs)), failures_(std::move(failures)) {}

    Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) override {
        results.clear();
        for (std::uint64_t job = first; job < first + count; ++job) {
            if (const auto d = delays_.find(job); d != delays_.end())
                std::this_thread::sleep_for(std::chrono::milliseconds(d->second));
            if (const auto f = failures_.find(job); f != failures_.end()) return Status::error(f->second);
            results.push_back("job " + std::to_string(job));
        }
        return {};
    }

  private:
    std::map<std::uint64_t, int> delays_;
    std::map<std::uint64_t, std::string> failures_;
};

// The merge takes the jobs in order: it meets the failure of the first job that fails, as a run on one
// thread does, even when a thread meets the failure of a later job first.
TEST(ThreadedExchange, FailsAtTheFirstFailingJobWhicheverThreadFailsFirst) {
    struct Case {
        const char* what;
        std::map<std::uint64_t, int> delays;
        std::map<std::uint64_t, std::string> failures;
        std::vector<std::string> taken;  // the results taken before the failure
        std::string failure;
    };
    const Case cases[] = {
        {"a slow job before a quick failure", {{0, 300}}, {{1, "failed at 1"}}, {"job 0"}, "failed at 1"},
        {"a slow failure before a quick one",
         {{1, 300}},
         {{1, "failed at 1"}, {2, "failed at 2"}, {3, "failed at 3"}},
         {"job 0"},
         "failed at 1"},
        {"no failure", {{0, 100}}, {}, {"job 0", "job 1", "job 2", "job 3", "job 4", "job 5"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<IterationWorker>> workers;
        for (int k = 0; k < 2; ++k) workers.push_back(std::make_unique<ScriptedWorker>(c.delays, c.failures));
        ThreadedExchange exchange(std::move(workers), 1, 16);
        exchange.open(6);
        std::vector<std::string> taken;
        std::string failure;
        for (std::uint64_t job = 0; job < 6; ++job) {
            std::string result;
            if (Status st = exchange.take(job, result); !st) {
                failure = st.message();
                break;
            }
            taken.push_back(result);
        }
        EXPECT_EQ(taken, c.taken);
        EXPECT_EQ(failure, c.failure);
    }
}

// What the workers of a run share: the set-ups finished, and the number of them the first worker saw
// at its first job (-1: none yet).
struct SetUpLog {
    std::mutex mutex;
    std::condition_variable changed;
    int setUp = 0;
    int seenByFirst = -1;
    bool released = false;  // by the test, once it took what it takes
};

// A worker whose set-up, on its own thread, takes a while (and fails when given a failure). The
// workers past the first hold each job until the first has worked one (or the test lets them go),
// so the first surely gets one.
class SettingUpWorker : public IterationWorker {
  public:
    SettingUpWorker(SetUpLog& log, bool first, std::string failure = {})
        : log_(log), first_(first), failure_(std::move(failure)) {}

    Status finishSetUp() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::lock_guard<std::mutex> lock(log_.mutex);
        log_.changed.notify_all();
        if (!failure_.empty()) return Status::error(failure_);
        ++log_.setUp;
        return {};
    }
    Status work(std::uint64_t, std::uint64_t count, std::vector<std::string>& results) override {
        std::unique_lock<std::mutex> lock(log_.mutex);
        if (first_ && log_.seenByFirst < 0) log_.seenByFirst = log_.setUp;
        log_.changed.notify_all();
        log_.changed.wait_for(lock, std::chrono::seconds(5),
                              [&] { return log_.seenByFirst >= 0 || log_.released; });
        results.assign(count, "done");
        return {};
    }

  private:
    SetUpLog& log_;
    bool first_;
    std::string failure_;
};

// The first worker, whose set-up the others copy, starts its jobs only once every other worker has
// finished its set-up; a set-up that fails fails the run at its first job.
TEST(ThreadedExchange, TheFirstWorkerWaitsForTheOthersToFinishTheirSetUp) {
    for (const std::string failure : {"", "no memory for the copy"}) {
        SCOPED_TRACE(failure);
        SetUpLog log;
        std::vector<std::unique_ptr<IterationWorker>> workers;
        for (int k = 0; k < 4; ++k)
            workers.push_back(std::make_unique<SettingUpWorker>(log, k == 0, k == 3 ? failure : ""));
        ThreadedExchange exchange(std::move(workers), 1, 16);
        exchange.open(8);
        Status st;
        std::string result;
        for (std::uint64_t job = 0; job < 8 && st; ++job) st = exchange.take(job, result);
        {
            std::lock_guard<std::mutex> lock(log.mutex);
            log.released = true;
        }
        log.changed.notify_all();
        if (failure.empty()) {
            ASSERT_TRUE(st) << st.message();
            std::lock_guard<std::mutex> lock(log.mutex);
            EXPECT_EQ(log.seenByFirst, 3);
        } else {
            ASSERT_FALSE(st);
            EXPECT_EQ(st.message(), failure);
        }
    }
}

}  // namespace
}  // namespace kivra
