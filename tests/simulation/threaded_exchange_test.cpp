#include "simulation/threaded_exchange.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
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

}  // namespace
}  // namespace kivra
