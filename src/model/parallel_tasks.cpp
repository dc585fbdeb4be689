#include "model/parallel_tasks.h"

#include <exception>
#include <new>
#include <stdexcept>
#include <string>

namespace kivra {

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
