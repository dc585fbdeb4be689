#pragma once

#include <omp.h>

#include <atomic>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <vector>

#include "model/result.h"
#include "model/status.h"

// The one way this program works on several threads of a process: loops shared out over threads
// (parallelLoop) and tasks on threads of their own (TaskGroup). A task that fails or throws never
// ends the program: its failure, the first of a loop or a group, reaches the caller as a Status.
namespace kivra {

inline constexpr const char* NotEnoughMemoryToRunMessage = "Not enough memory to complete the run";

// Whether a failure is for want of memory (of that kind, or one of the readers' "Not enough memory to
// read <file>").
bool isOutOfMemory(const Status& status);

// The failure of the exception being handled: running out of memory reads as
// NotEnoughMemoryToRunMessage, anything else names what went wrong. Call only inside a catch.
Status failureOfCurrentException();

// The first failure of tasks that run side by side.
class TaskFailures {
  public:
    // Keeps status when it is the first failure.
    void record(const Status& status);
    // Runs task (returning a Status or nothing), keeping its failure or what it threw.
    template <typename Task>
    void run(Task&& task) noexcept {
        try {
            if constexpr (std::is_void_v<decltype(task())>) {
                task();
            } else {
                if (Status status = task(); !status) record(status);
            }
        } catch (...) {
            recordCurrentException();
        }
    }
    bool failed() const { return failed_.load(std::memory_order_relaxed); }
    // The first failure, or ok.
    Status first() const;

  private:
    void recordCurrentException() noexcept;
    mutable std::mutex mutex_;
    std::atomic<bool> failed_{false};
    Status first_;
};

// Runs body(local, k, thread) for every k in [0, count) on `threads` threads (the calling one among
// them, as thread 0), handing out runs of `chunk` consecutive k as threads come free; each thread
// has a Local of its own. After a failure no further k is started; the first failure is returned.
template <typename Local, typename Body>
Status parallelLoop(int threads, int count, int chunk, Body&& body) {
    TaskFailures failures;
#pragma omp parallel num_threads(threads < 1 ? 1 : threads)
    {
        std::optional<Local> local;
        failures.run([&] { local.emplace(); });
        const int thread = omp_get_thread_num();
#pragma omp for schedule(dynamic, chunk)
        for (int k = 0; k < count; ++k) {
            if (!local || failures.failed()) continue;
            failures.run([&] { return body(*local, k, thread); });
        }
    }
    return failures.first();
}

// parallelLoop without a Local: body(k).
template <typename Body>
Status parallelLoop(int threads, int count, int chunk, Body&& body) {
    struct None {};
    return parallelLoop<None>(threads, count, chunk, [&](None&, int k, int) { return body(k); });
}

// The fewest threads that share count equal tasks out in as few rounds as `threads` threads do: a
// thread more would only wait for the last round, taking processor time from the work beside.
int threadsForEqualTasks(int threads, int count);

// Tasks on threads of their own that sleep when idle; wait() (or the end of the group) joins them.
class TaskGroup {
  public:
    TaskGroup() = default;
    ~TaskGroup();
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    // Starts task on a thread of its own; then, when given, is called on that thread with the task's
    // failure (ok when it returned well) as the thread's last act. The failure when no thread could
    // be started (neither task nor then runs; wait() returns it too), else ok.
    Status start(std::function<Status()> task, std::function<void(const Status&)> then = {});
    // Waits for every task started; the first failure among them.
    Status wait();
    bool failed() const { return failures_.failed(); }

  private:
    TaskFailures failures_;
    std::vector<std::thread> threads_;
};

// For work whose one-thread form throws: throws the failure again on the calling thread, running out
// of memory as std::bad_alloc (what the caller catches either way), anything else as
// std::runtime_error.
void throwIfFailed(const Status& status);

// Starts task on a thread of its own and gives its result when asked: its value, or its failure,
// what it threw included (running out of memory as a memory failure). The last copy of the future
// to go waits for the thread. Throws std::system_error when no thread can be started.
template <typename T>
std::shared_future<Result<T>> runBeside(std::function<Result<T>()> task) {
    return std::async(std::launch::async,
                      [task = std::move(task)]() -> Result<T> {
                          TaskFailures failures;
                          std::optional<Result<T>> made;
                          failures.run([&] { made.emplace(task()); });
                          if (failures.failed()) return Result<T>(failures.first().failure());
                          return std::move(*made);
                      })
        .share();
}

// Runs task(k) for k in [0, count), task 0 on the calling thread and each other one on a thread of its
// own; the first failure once all have ended.
Status runSideBySide(int count, const std::function<Status(int)>& task);

}  // namespace kivra
