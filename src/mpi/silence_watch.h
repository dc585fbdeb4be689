#pragma once

#include <chrono>
#include <vector>

namespace kivra::mpi {

// How long rank 0 waits for a word from a rank by default before it ends the job.
inline constexpr int DefaultRankTimeoutSeconds = 300;

// The time between two signs of life a rank sends while it works: a few within the silence limit.
std::chrono::milliseconds heartbeatInterval(std::chrono::milliseconds silenceLimit);

// When rank 0 last heard from each other rank, to notice one that stopped answering (a stopped
// process, a machine stuck on its file system) while the job runs.
class SilenceWatch {
  public:
    using Clock = std::chrono::steady_clock;

    // Every rank heard from at `start`.
    SilenceWatch(int ranks, std::chrono::milliseconds limit, Clock::time_point start);

    void heard(int rank, Clock::time_point now);
    // A rank that sent its last message: it is not waited for any more.
    void finished(int rank);
    // The first rank but rank 0 not finished and not heard from for longer than the limit; -1 if none.
    int silentRank(Clock::time_point now) const;

  private:
    std::chrono::milliseconds limit_;
    std::vector<Clock::time_point> lastHeard_;
    std::vector<bool> finished_;
};

}  // namespace kivra::mpi
