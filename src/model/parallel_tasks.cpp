#include "model/parallel_tasks.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>

namespace kivra {
namespace {

// The workers of one thread's loops. Only the thread that owns the pool starts loops on it, one at a
// time, so the workers only ever have the one loop to work on.
class LoopPool {
  public:
    LoopPool() = default;
    LoopPool(const LoopPool&) = delete;
    LoopPool& operator=(const LoopPool&) = delete;
    ~LoopPool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& w : workers_) w.join();
    }

    void run(int threads, void (*work)(void*, int), void* context) {
        const int helpers = grow(threads - 1);
        if (helpers > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            work_ = work;
            context_ = context;
            threads_ = helpers + 1;
            remaining_ = helpers;
            ++generation_;
        }
        if (helpers > 0) wake_.notify_all();
        runAsLoopThread(work, context, 0);
        if (helpers == 0) return;
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return remaining_ == 0; });
    }

    static void runAsLoopThread(void (*work)(void*, int), void* context, int thread) {
        const bool outer = insideLoop;
        insideLoop = true;  // a loop inside runs on this thread alone
        work(context, thread);
        insideLoop = outer;
    }

    static thread_local bool insideLoop;

  private:
    // Starts workers up to count; the number there are, which is less when no more can start.
    int grow(int count) {
        try {
            while (static_cast<int>(workers_.size()) < count) {
                const int index = static_cast<int>(workers_.size()) + 1;
                workers_.emplace_back([this, index] { serve(index); });
            }
        } catch (const std::system_error&) {
            // As many as could start.
        }
        const int have = static_cast<int>(workers_.size());
        return have < count ? have : count;
    }

    void serve(int index) {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
            if (stopping_) return;
            seen = generation_;
            if (index >= threads_) continue;
            void (*work)(void*, int) = work_;
            void* context = context_;
            lock.unlock();
            runAsLoopThread(work, context, index);
            lock.lock();
            if (--remaining_ == 0) done_.notify_one();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<std::thread> workers_;
    std::uint64_t generation_ = 0;
    void (*work_)(void*, int) = nullptr;
    void* context_ = nullptr;
    int threads_ = 0;
    int remaining_ = 0;
    bool stopping_ = false;
};

thread_local bool LoopPool::insideLoop = false;

}  // namespace

namespace detail {

void runOnLoopThreads(int threads, void (*work)(void*, int), void* context) {
    if (threads <= 1 || LoopPool::insideLoop) {
        LoopPool::runAsLoopThread(work, context, 0);
        return;
    }
    thread_local std::unique_ptr<LoopPool> pool;
    try {
        if (!pool) pool = std::make_unique<LoopPool>();
    } catch (const std::bad_alloc&) {
        LoopPool::runAsLoopThread(work, context, 0);
        return;
    }
    pool->run(threads, work, context);
}

}  // namespace detail

Status failureOfCurrentException() {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return Status::error(NotEnoughMemoryToRunMessage, FailureKind::Memory);
    } catch (const std::exception& e) {
        return Status::error(std::string("The run stopped on an internal error: ") + e.what());
    } catch (...) {
        return Status::error("The run stopped on an internal error");
    }
}

bool isOutOfMemory(const Status& status) {
    return !status &&
           (status.kind() == FailureKind::Memory || status.message().starts_with("Not enough memory to "));
}

void TaskFailures::record(const Status& status) {
    if (status) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_.load(std::memory_order_relaxed)) return;
    first_ = status;
    failed_.store(true, std::memory_order_relaxed);
}

void TaskFailures::recordCurrentException() noexcept {
    try {
        record(failureOfCurrentException());
    } catch (...) {
        // No memory left even for the message: the fixed one needs none.
        std::lock_guard<std::mutex> lock(mutex_);
        failed_.store(true, std::memory_order_relaxed);
    }
}

Status TaskFailures::first() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (failed_.load(std::memory_order_relaxed) && first_)
        return Status::error(NotEnoughMemoryToRunMessage, FailureKind::Memory);
    return first_;
}

int threadsForEqualTasks(int threads, int count) {
    if (threads < 1 || count < 1) return 1;
    const int rounds = (count + threads - 1) / threads;
    return (count + rounds - 1) / rounds;
}

TaskGroup::~TaskGroup() {
    (void)wait();
}

Status TaskGroup::start(std::function<Status()> task, std::function<void(const Status&)> then) {
    TaskFailures starting;
    starting.run([&] {
        threads_.emplace_back([this, task = std::move(task), then = std::move(then)] {
            TaskFailures own;
            own.run(task);
            const Status status = own.first();
            failures_.record(status);
            if (then) failures_.run([&] { then(status); });
        });
    });
    failures_.record(starting.first());
    return starting.first();
}

Status TaskGroup::wait() {
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
    threads_.clear();
    return failures_.first();
}

void throwIfFailed(const Status& status) {
    if (status) return;
    if (isOutOfMemory(status)) throw std::bad_alloc();
    throw std::runtime_error(status.message());
}

Status runSideBySide(int count, const std::function<Status(int)>& task) {
    TaskGroup group;
    // A task that cannot start is recorded in the group: wait() returns it.
    for (int k = 1; k < count; ++k) (void)group.start([&task, k] { return task(k); });
    TaskFailures own;
    if (count > 0) own.run([&] { return task(0); });
    const Status others = group.wait();
    if (Status first = own.first(); !first) return first;
    return others;
}

}  // namespace kivra
