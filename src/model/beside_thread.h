#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "model/parallel_tasks.h"
#include "model/status.h"

namespace kivra {

// One thread that runs tasks one after another, sleeping between them: a task that comes back again
// and again (the drawing of a simulation's next batch) costs no thread made and ended each time.
class BesideThread {
  public:
    BesideThread() = default;
    // Waits for the task under way, then ends the thread.
    ~BesideThread();
    BesideThread(const BesideThread&) = delete;
    BesideThread& operator=(const BesideThread&) = delete;

    // Starts task on the thread (made at the first task), after the one before it has been waited
    // for. The failure when the thread could not be made (the task does not run; wait() returns it
    // too), else ok.
    Status start(std::function<Status()> task);
    // Waits for the task started last; its failure, or what it threw, else ok.
    Status wait();

  private:
    void serve();

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::function<Status()> task_;
    bool busy_ = false, stopping_ = false;
    Status status_;
    std::thread thread_;
};

}  // namespace kivra
