#include "mpi/job_scheduler.h"

#include <algorithm>

namespace kivra::mpi {
namespace {

// Blocks a rank holds at once: the one it works on and the next, so it never waits for a reply.
constexpr std::uint64_t BlocksPerRank = 2;
// Room past the jobs the ranks hold, so a slow block does not stop the others at once.
constexpr std::uint64_t WindowSlack = 3;

}  // namespace

JobScheduler::JobScheduler(std::vector<int> threadsOfRank)
    : threads_(std::move(threadsOfRank)), asked_(threads_.size(), 0) {
    for (int& t : threads_) t = std::max(t, 1);
    for (const int t : threads_) threadTotal_ += static_cast<std::uint64_t>(t);
    window_ = std::max<std::uint64_t>(WindowSlack * BlocksPerRank * 2 * threadTotal_, 1);
}

void JobScheduler::open(std::uint64_t end) {
    open_ = std::max(open_, end);
}

void JobScheduler::taken(std::uint64_t nextToTake) {
    taken_ = std::max(taken_, nextToTake);
}

void JobScheduler::request(int rank, int blocks) {
    if (rank >= 0 && rank < rankCount()) asked_[rank] += blocks;
}

std::uint64_t JobScheduler::blockSize(int rank) const {
    const std::uint64_t limit = std::min(open_, taken_ + window_);
    if (next_ >= limit) return 0;
    const auto threads = static_cast<std::uint64_t>(threads_[rank]);
    const std::uint64_t left = open_ - next_;
    const std::uint64_t share = (left * threads + threadTotal_ - 1) / threadTotal_;
    return std::min({2 * threads, limit - next_, std::max<std::uint64_t>(share, 1)});
}

std::vector<std::pair<int, JobBlock>> JobScheduler::assign() {
    std::vector<std::pair<int, JobBlock>> blocks;
    const int ranks = rankCount();
    bool gave = true;
    while (gave) {
        gave = false;
        for (int k = 0; k < ranks; ++k) {
            const int rank = (turn_ + k) % ranks;
            if (asked_[rank] == 0) continue;
            const std::uint64_t size = blockSize(rank);
            if (size == 0) return blocks;
            blocks.push_back({rank, JobBlock{next_, size}});
            next_ += size;
            --asked_[rank];
            turn_ = (rank + 1) % ranks;
            gave = true;
            break;
        }
    }
    return blocks;
}

}  // namespace kivra::mpi
