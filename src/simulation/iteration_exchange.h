#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/status.h"

namespace kivra {

// A simulation run whose iterations are worked out by other processes (the ranks of a cluster run).
// The iterations of a run are jobs numbered from 0 in run order: loci set after loci set, iteration
// after iteration within a set (job = set ordinal x iterations + iteration).
//
// The merging side is the engine given an exchange in its settings: it draws nothing, opens the jobs
// it may need, takes each job's encoded result in job order and merges it exactly as it merges the
// iterations of its own threads, so the files are the same bytes.
class IterationExchange {
  public:
    virtual ~IterationExchange() = default;
    // Jobs below `end` may be handed out to workers; `end` only grows. A minimal-subsets run opens one
    // size at a time and never opens the sizes past the one that reaches its criterion.
    virtual void open(std::uint64_t end) = 0;
    // The encoded result of an opened job, waiting until it has arrived. An error (a worker failed)
    // ends the run with that message.
    virtual Status take(std::uint64_t job, std::string& result) = 0;
    // The merge took every job it will take: whoever works them out may stop before the run's end.
    virtual void allTaken() {}
};

// The working side: replays every draw of the run from its seed and works out the jobs handed to it.
class IterationWorker {
  public:
    virtual ~IterationWorker() = default;
    // The encoded results of jobs [first, first + count), one per job, in job order. Calls come in
    // increasing job order (first is not below the end of the previous call); the jobs skipped in
    // between only advance the random source.
    virtual Status work(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results) = 0;
    // The rest of the worker's set-up, on the thread that works its jobs, before its first job: a
    // worker taking over another's set-up copies it there (see ThreadedExchange). None by default.
    virtual Status finishSetUp() { return {}; }

    // Blocks of jobs handed to a worker one after another, in increasing job order. next waits for
    // the next block (false: there are no more); done takes the results of a whole block, one per job
    // in job order, and may be called from several threads at once; failed gets the first failure (of
    // a job or of done) at once, so that whoever hands out the blocks ends the wait in next.
    struct BlockFeed {
        std::function<bool(std::uint64_t& first, std::uint64_t& count)> next;
        std::function<Status(std::uint64_t first, std::uint64_t count, std::vector<std::string>& results)>
            done;
        std::function<void(const Status&)> failed;
    };
    // Works out the blocks of the feed until next returns false or one fails (that failure, given to
    // failed first). Here one block after another; a worker with threads of its own shares them out.
    virtual Status workBlocks(const BlockFeed& feed) {
        std::uint64_t first = 0, count = 0;
        std::vector<std::string> results;
        while (feed.next(first, count)) {
            Status status = work(first, count, results);
            if (status) status = feed.done(first, count, results);
            if (!status) {
                feed.failed(status);
                return status;
            }
        }
        return {};
    }
};

}  // namespace kivra
