#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "mpi/job_scheduler.h"
#include "simulation/iteration_exchange.h"

namespace kivra::mpi {

// What rank 0's threads share during a run: the merge takes results through the exchange interface,
// the worker of rank 0 takes its blocks here, and the thread that talks to the other ranks hands out
// their blocks and brings in their results. Results that arrive before the merge wants them wait here.
// Thread-safe.
class ResultExchange : public IterationExchange {
  public:
    // The worker threads of each rank, rank 0 first. Every other rank starts by asking for two blocks,
    // so it has the next block at hand when it finishes one; rank 0 asks for RankZeroBlocks, so that
    // its threads, which share out a block's jobs and wait while one of them fetches the next block,
    // find that block queued already. While the results waiting for the merge hold heldBytesLimit bytes
    // or more, no block goes out.
    explicit ResultExchange(std::vector<int> threadsOfRank,
                            std::uint64_t heldBytesLimit = DefaultHeldBytesLimit);

    static constexpr std::uint64_t DefaultHeldBytesLimit = std::uint64_t{1} << 30;
    static constexpr int RankZeroBlocks = 4;

    // The merge.
    void open(std::uint64_t end) override;
    Status take(std::uint64_t job, std::string& result) override;

    // The worker of rank 0: its next block, waiting for one; false once the run ends or failed.
    bool nextLocalBlock(JobBlock& block);

    // Results of a block of any rank (each a request for one more block), or a failure that ends the
    // run: every take from then on returns the message.
    void deliver(int rank, const JobBlock& block, std::vector<std::string> results);
    void fail(const std::string& message);

    // The thread that talks to the other ranks: the blocks to send them now (rank 0's own blocks are
    // queued for its worker), and a wait until there are blocks to send, the run ended or failed, or
    // the timeout passed.
    std::vector<std::pair<int, JobBlock>> assignOtherRanks();
    void waitForActivity(std::chrono::microseconds timeout);

    // The merge has returned: no more blocks go out and the worker of rank 0 stops.
    void finish();
    bool finished() const;

    // For the statistics: jobs worked out by rank 0 and by the other ranks.
    std::uint64_t jobsOfRankZero() const;
    std::uint64_t jobsOfOtherRanks() const;

  private:
    void assignLocked();
    void notifyIfOutgoing();
    void notifyActivity();

    mutable std::mutex mutex_;
    std::condition_variable resultArrived_, localWork_, activity_;
    bool activityPending_ = false;
    JobScheduler scheduler_;
    std::map<std::uint64_t, std::string> waiting_;  // results not yet taken
    std::uint64_t heldBytes_ = 0, heldBytesLimit_;
    std::deque<JobBlock> localBlocks_;
    std::vector<std::pair<int, JobBlock>> outgoing_;
    std::optional<std::string> failure_;
    bool finished_ = false;
    std::uint64_t opened_ = 0;
    std::uint64_t jobsOfRankZero_ = 0, jobsOfOtherRanks_ = 0;
};

}  // namespace kivra::mpi
