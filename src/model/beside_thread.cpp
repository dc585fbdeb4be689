#include "model/beside_thread.h"

#include <utility>

namespace kivra {

BesideThread::~BesideThread() {
    (void)wait();
    if (!thread_.joinable()) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

Status BesideThread::start(std::function<Status()> task) {
    (void)wait();
    if (!thread_.joinable()) {
        TaskFailures starting;
        starting.run([&] { thread_ = std::thread([this] { serve(); }); });
        if (starting.failed()) {
            std::lock_guard<std::mutex> lock(mutex_);
            status_ = starting.first();
            return status_;
        }
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        task_ = std::move(task);
        status_ = {};
        busy_ = true;
    }
    wake_.notify_one();
    return {};
}

Status BesideThread::wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !busy_; });
    return status_;
}

void BesideThread::serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return busy_ || stopping_; });
        if (!busy_) return;
        std::function<Status()> task = std::move(task_);
        task_ = nullptr;
        lock.unlock();
        TaskFailures own;
        own.run(task);
        task = nullptr;  // what the task holds goes on this thread, before it is reported done
        lock.lock();
        status_ = own.first();
        busy_ = false;
        done_.notify_all();
    }
}

}  // namespace kivra
