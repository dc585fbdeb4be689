#include <chrono>
#include <condition_variable>
#include <deque>
#include <iostream>
#include <mutex>

#include "app/exit_codes.h"
#include "model/parallel_tasks.h"
#include "mpi/channel.h"
#include "mpi/coordinator.h"
#include "mpi/messages.h"
#include "mpi/test_fault.h"

namespace kivra::mpi {
namespace {

// The blocks a rank was given and the messages its worker thread has ready for rank 0.
class WorkQueue {
  public:
    void push(const JobBlock& block) {
        std::lock_guard lock(mutex_);
        blocks_.push_back(block);
        changed_.notify_all();
    }
    // The next block, waiting for one; false once stopped.
    bool next(JobBlock& block) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopped_ || !blocks_.empty(); });
        if (stopped_) return false;
        block = blocks_.front();
        blocks_.pop_front();
        return true;
    }
    void stop() {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }
    void post(Tag tag, std::string bytes) {
        std::lock_guard lock(mutex_);
        outbox_.push_back({tag, std::move(bytes)});
        changed_.notify_all();
    }
    // The messages ready to go, waiting up to timeout for one.
    std::deque<std::pair<Tag, std::string>> ready(std::chrono::microseconds timeout) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, timeout, [&] { return !outbox_.empty(); });
        return std::exchange(outbox_, {});
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<JobBlock> blocks_;
    std::deque<std::pair<Tag, std::string>> outbox_;
    bool stopped_ = false;
};

void work(IterationWorker& worker, WorkQueue& queue, int rank, const std::string& host) {
    IterationWorker::BlockFeed feed;
    feed.next = [&](std::uint64_t& first, std::uint64_t& count) {
        JobBlock block;
        if (!queue.next(block)) return false;
        first = block.first;
        count = block.count;
        return true;
    };
    feed.done = [&](std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) {
        const JobBlock block{first, count};
        std::string bytes = encodeResults(block, results);
        if (bytes.size() > MaxMessageBytes)
            return Status::error("the results of jobs " + std::to_string(block.first) + " to " +
                                 std::to_string(block.first + block.count - 1) +
                                 " are too large for one message");
        killIfTestAsks(rank);
        stopIfTestAsks(rank);
        queue.post(Tag::Results, std::move(bytes));
        return Status{};
    };
    feed.failed = [&](const Status& failure) {
        queue.post(Tag::Failure, rankFailure(rank, host, failure.message()));
    };
    (void)worker.workBlocks(feed);
}

// The worker on a thread of its own; a failure to start it goes to rank 0.
void startWorker(TaskGroup& working, IterationWorker* worker, WorkQueue& queue, int rank,
                 const std::string& host) {
    Status started;
    if (worker)
        started = working.start(
            [&queue, worker, rank, &host] {
                work(*worker, queue, rank, host);
                return Status{};
            },
            [&queue, rank, &host](const Status& failure) {
                if (!failure) queue.post(Tag::Failure, rankFailure(rank, host, failure.message()));
            });
    if (!started) queue.post(Tag::Failure, rankFailure(rank, host, started.message()));
}

// The messages rank 0 has sent: blocks for the queue, until a stop. Whether any came, and whether the stop
// did.
bool readRankZero(Channel& channel, WorkQueue& queue, int rank, const std::string& host, bool& stopped,
                  std::chrono::steady_clock::time_point& lastHeard) {
    bool busy = false;
    Message message;
    while (!stopped && channel.receive(0, message)) {
        busy = true;
        lastHeard = std::chrono::steady_clock::now();
        JobBlock block;
        if (message.tag == Tag::Stop)
            stopped = true;
        else if (message.tag == Tag::Alive)
            continue;
        else if (message.tag != Tag::Block)
            queue.post(Tag::Failure, rankFailure(rank, host, "a message of rank 0 is not understood"));
        else if (Status st = decodeBlock(message.bytes, block); !st)
            queue.post(Tag::Failure, rankFailure(rank, host, st.message()));
        else
            queue.push(block);
    }
    return busy;
}

}  // namespace

void serveRun(MPI_Comm comm, int rank, const std::string& host, IterationWorker* worker,
              std::chrono::milliseconds silenceLimit, const std::string& rankZeroHost) {
    Channel channel(comm);
    WorkQueue queue;
    // This thread talks to rank 0; the worker runs beside it.
    TaskGroup working;
    startWorker(working, worker, queue, rank, host);

    bool stopped = false;
    auto pause = std::chrono::microseconds(0);
    const auto heartbeat = heartbeatInterval(silenceLimit);
    auto lastSign = std::chrono::steady_clock::now(), lastHeard = lastSign;
    while (!stopped) {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastSign >= heartbeat) {
            channel.sendNow(0, Tag::Alive);
            lastSign = now;
        }
        if (now - lastHeard > silenceLimit) {
            // Rank 0 stopped answering: it cannot end the job, this rank does.
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(silenceLimit).count();
            std::cerr << rankFailure(0, rankZeroHost, "no answer for " + std::to_string(seconds) + " s")
                      << std::endl;
            MPI_Abort(comm, exitCodeOf(FailureKind::Input));
        }
        bool busy = readRankZero(channel, queue, rank, host, stopped, lastHeard);
        for (auto& [tag, bytes] : queue.ready(pause)) {
            busy = true;
            channel.send(0, tag, std::move(bytes));
        }
        channel.progressSends();
        pause = busy ? std::chrono::microseconds(0) : std::chrono::microseconds(IdlePauseMicroseconds);
    }
    queue.stop();
    (void)working.wait();
    channel.waitForSends();
    channel.sendNow(0, Tag::Done);
}

}  // namespace kivra::mpi
