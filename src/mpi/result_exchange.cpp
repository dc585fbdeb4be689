#include "mpi/result_exchange.h"

namespace kivra::mpi {

ResultExchange::ResultExchange(std::vector<int> threadsOfRank, std::uint64_t heldBytesLimit)
    : scheduler_(std::move(threadsOfRank)), heldBytesLimit_(heldBytesLimit) {
    for (int rank = 0; rank < scheduler_.rankCount(); ++rank)
        scheduler_.request(rank, rank == 0 ? RankZeroBlocks : 2);
}

void ResultExchange::open(std::uint64_t end) {
    std::lock_guard lock(mutex_);
    opened_ = std::max(opened_, end);
    scheduler_.open(end);
    assignLocked();
    notifyIfOutgoing();
}

Status ResultExchange::take(std::uint64_t job, std::string& result) {
    std::unique_lock lock(mutex_);
    if (job >= opened_)
        return Status::error("Iteration job " + std::to_string(job) + " was taken before it was opened");
    resultArrived_.wait(lock, [&] { return failure_ || waiting_.count(job); });
    if (failure_) return Status::error(*failure_);
    auto found = waiting_.find(job);
    result = std::move(found->second);
    heldBytes_ -= result.size();
    waiting_.erase(found);
    scheduler_.taken(job + 1);
    assignLocked();
    notifyIfOutgoing();
    return {};
}

bool ResultExchange::nextLocalBlock(JobBlock& block) {
    std::unique_lock lock(mutex_);
    localWork_.wait(lock, [&] { return finished_ || failure_ || !localBlocks_.empty(); });
    if (finished_ || failure_) return false;
    block = localBlocks_.front();
    localBlocks_.pop_front();
    return true;
}

void ResultExchange::deliver(int rank, const JobBlock& block, std::vector<std::string> results) {
    std::lock_guard lock(mutex_);
    for (std::uint64_t k = 0; k < block.count && k < results.size(); ++k) {
        heldBytes_ += results[k].size();
        waiting_[block.first + k] = std::move(results[k]);
    }
    (rank == 0 ? jobsOfRankZero_ : jobsOfOtherRanks_) += block.count;
    if (!finished_) scheduler_.request(rank);
    assignLocked();
    resultArrived_.notify_all();
    notifyIfOutgoing();
}

void ResultExchange::fail(const std::string& message) {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = message;
    resultArrived_.notify_all();
    localWork_.notify_all();
    notifyActivity();
}

std::vector<std::pair<int, JobBlock>> ResultExchange::assignOtherRanks() {
    std::lock_guard lock(mutex_);
    assignLocked();
    if (finished_ || failure_) outgoing_.clear();
    return std::exchange(outgoing_, {});
}

void ResultExchange::waitForActivity(std::chrono::microseconds timeout) {
    std::unique_lock lock(mutex_);
    activity_.wait_for(lock, timeout, [&] { return activityPending_; });
    activityPending_ = false;
}

void ResultExchange::finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    localWork_.notify_all();
    notifyActivity();
}

bool ResultExchange::finished() const {
    std::lock_guard lock(mutex_);
    return finished_;
}

std::uint64_t ResultExchange::jobsOfRankZero() const {
    std::lock_guard lock(mutex_);
    return jobsOfRankZero_;
}

std::uint64_t ResultExchange::jobsOfOtherRanks() const {
    std::lock_guard lock(mutex_);
    return jobsOfOtherRanks_;
}

// Past the byte limit nothing goes out: the merge's next job has gone out already (blocks leave in job
// order and results are waiting), so the merge goes on and each take frees room.
void ResultExchange::assignLocked() {
    if (finished_ || failure_ || heldBytes_ >= heldBytesLimit_) return;
    bool local = false;
    for (const auto& [rank, block] : scheduler_.assign()) {
        if (rank == 0) {
            localBlocks_.push_back(block);
            local = true;
        } else {
            outgoing_.push_back({rank, block});
        }
    }
    if (local) localWork_.notify_all();
}

// The thread that talks to the other ranks wakes for blocks to send them, not for every result: on a
// run of one rank it would wake at every job for nothing.
void ResultExchange::notifyIfOutgoing() {
    if (!outgoing_.empty()) notifyActivity();
}

void ResultExchange::notifyActivity() {
    activityPending_ = true;
    activity_.notify_all();
}

}  // namespace kivra::mpi
