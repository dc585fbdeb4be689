#include "mpi/silence_watch.h"

#include <algorithm>

namespace kivra::mpi {

std::chrono::milliseconds heartbeatInterval(std::chrono::milliseconds silenceLimit) {
    using std::chrono::milliseconds;
    return std::clamp(silenceLimit / 5, milliseconds(50), milliseconds(10000));
}

SilenceWatch::SilenceWatch(int ranks, std::chrono::milliseconds limit, Clock::time_point start)
    : limit_(limit),
      lastHeard_(static_cast<std::size_t>(std::max(ranks, 1)), start),
      finished_(lastHeard_.size(), false) {}

void SilenceWatch::heard(int rank, Clock::time_point now) {
    if (rank >= 0 && static_cast<std::size_t>(rank) < lastHeard_.size()) lastHeard_[rank] = now;
}

void SilenceWatch::finished(int rank) {
    if (rank >= 0 && static_cast<std::size_t>(rank) < finished_.size()) finished_[rank] = true;
}

int SilenceWatch::silentRank(Clock::time_point now) const {
    for (std::size_t rank = 1; rank < lastHeard_.size(); ++rank)
        if (!finished_[rank] && now - lastHeard_[rank] > limit_) return static_cast<int>(rank);
    return -1;
}

}  // namespace kivra::mpi
