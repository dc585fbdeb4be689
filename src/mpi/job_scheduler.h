#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace kivra::mpi {

// Jobs [first, first + count) of a run.
struct JobBlock {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};

// Which rank works out which jobs. Blocks go out in increasing job order to the ranks that asked for
// one, about two jobs per thread of the rank, never at or past the open limit and never further than a
// window past the next job the merge takes, so the results waiting to be merged stay few. Near the
// open limit the blocks shrink to the rank's share of what is left, so the last jobs are spread.
class JobScheduler {
  public:
    // The worker threads of each rank, rank 0 first.
    explicit JobScheduler(std::vector<int> threadsOfRank);

    void open(std::uint64_t end);            // jobs below end may go out; end only grows
    void taken(std::uint64_t nextToTake);    // the merge has taken every job below nextToTake
    void request(int rank, int blocks = 1);  // the rank asks for that many more blocks

    // Blocks that can go out now, each with its rank, in job order; fewer than asked for (or none)
    // when the open limit or the window is reached.
    std::vector<std::pair<int, JobBlock>> assign();

    std::uint64_t handedOut() const { return next_; }  // every job below has gone out
    std::uint64_t window() const { return window_; }
    int rankCount() const { return static_cast<int>(threads_.size()); }

  private:
    std::uint64_t blockSize(int rank) const;

    std::vector<int> threads_;
    std::vector<int> asked_;
    std::uint64_t threadTotal_ = 0;
    std::uint64_t window_ = 0;
    std::uint64_t open_ = 0, next_ = 0, taken_ = 0;
    int turn_ = 0;
};

}  // namespace kivra::mpi
