#pragma once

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

namespace detail {

// Runs work(context, thread) for every thread in [0, threads): thread 0 on the calling thread, the
// others on workers of the calling thread's own, that sleep between loops (a waiting thread never
// takes a processor from work beside it: the locus statistics, another program). Returns when every
// one has returned. Inside a loop, or when no worker can be started, the calling thread runs alone.
void runOnLoopThreads(int threads, void (*work)(void*, int), void* context);

}  // namespace detail

// Runs body(local, k, thread) for every k in [0, count) on `threads` threads (the calling one among
// them, as thread 0), handing out runs of `chunk` consecutive k as threads come free; each thread
// has a Local of its own. After a failure no further k is started; the first failure is returned.
template <typename Local, typename Body>
Status parallelLoop(int threads, int count, int chunk, Body&& body) {
    TaskFailures failures;
    if (count <= 0) return failures.first();
    const int step = chunk < 1 ? 1 : chunk;
    std::atomic<int> next{0};
    auto work = [&](int thread) {
        std::optional<Local> local;
        failures.run([&] { local.emplace(); });
        while (local && !failures.failed()) {
            const int begin = next.fetch_add(step, std::memory_order_relaxed);
            if (begin >= count) return;
            const int end = count - begin > step ? begin + step : count;
            for (int k = begin; k < end && !failures.failed(); ++k)
                failures.run([&] { return body(*local, k, thread); });
        }
    };
    // No thread more than there are runs to hand out.
    const int runs = (count - 1) / step + 1;
    const int used = threads < 1 ? 1 : threads < runs ? threads : runs;
    detail::runOnLoopThreads(
        used, [](void* context, int thread) { (*static_cast<decltype(work)*>(context))(thread); }, &work);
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
