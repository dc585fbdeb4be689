#pragma once

#include <mpi.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "mpi/silence_watch.h"
#include "simulation/iteration_exchange.h"
#include "simulation/simulation_run.h"

namespace kivra::mpi {

// What rank 0 knows of the ranks of a run.
struct RankTeam {
    std::vector<int> threads;        // worker threads of each rank, rank 0 first
    std::vector<std::string> hosts;  // the machine of each rank
    // How long a rank may send nothing before rank 0 ends the job.
    std::chrono::milliseconds silenceLimit{std::chrono::seconds(DefaultRankTimeoutSeconds)};
};

// How the work of a run was shared.
struct RunStatistics {
    std::uint64_t jobsOfRankZero = 0;
    std::uint64_t jobsOfOtherRanks = 0;
    std::uint64_t bytesReceived = 0;  // the results messages of the other ranks
    // A rank that stopped answering (-1: none): the job cannot end together, rank 0 must abort it.
    int silentRank = -1;
};

// The merge of a run: given the exchange, it opens and takes the jobs in order and writes the files.
using MergeRun = std::function<SimulationOutcome(IterationExchange&)>;

// Rank 0 of a run: the merge on a thread of its own, rank 0's own worker (when there is one) on
// another, and on the calling thread the messages of the other ranks, which take blocks of jobs as
// they ask for them. When the merge returns, every other rank is stopped and has answered. A failure
// of a rank ends the merge with that rank's message; `localFailure` makes every take fail from the
// start (rank 0's worker could not be made, the merge reports why). `local` is set unless
// `localFailure` is. A rank silent for longer than the team's limit ends the merge with "Rank N on
// host: no answer for M s" and is not waited for (statistics.silentRank). Rank 0 sends every rank a
// sign of life as often as they send theirs.
SimulationOutcome coordinateRun(MPI_Comm comm, const RankTeam& team, IterationWorker* local,
                                const std::optional<std::string>& localFailure, const MergeRun& merge,
                                RunStatistics& statistics);

// Any other rank: works out the blocks rank 0 hands out with its worker (none: it only waits for the
// stop) until rank 0 stops it, with a sign of life to rank 0 a few times within the silence limit.
// When rank 0 (on rankZeroHost) sent nothing for longer than the limit, the rank prints "Rank 0 on
// host: no answer for M s" and aborts the job.
void serveRun(MPI_Comm comm, int rank, const std::string& host, IterationWorker* worker,
              std::chrono::milliseconds silenceLimit = std::chrono::seconds(DefaultRankTimeoutSeconds),
              const std::string& rankZeroHost = "an unknown machine");

}  // namespace kivra::mpi
