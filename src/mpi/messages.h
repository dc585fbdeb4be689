#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/status.h"
#include "mpi/job_scheduler.h"

namespace kivra::mpi {

// The messages of a run between rank 0 and the other ranks. Each rank asks for blocks of jobs and
// sends back their results; its results message also asks for the next block. At the end rank 0
// sends a stop to every rank, which answers with done and sends nothing more. Meanwhile each rank
// tells rank 0 now and then that it is alive, so that one that stopped answering is noticed.
enum class Tag : int {
    Block = 1,    // rank 0 -> rank: jobs to work out
    Stop = 2,     // rank 0 -> rank: end now
    Results = 3,  // rank -> rank 0: the results of a block, and a request for one more block
    Failure = 4,  // rank -> rank 0: the rank cannot go on; the text names it
    Done = 5,     // rank -> rank 0: answer to stop, the last message of the rank
    Alive = 6,    // rank -> rank 0: a sign of life while the rank works, sent every few seconds
};

std::string encodeBlock(const JobBlock& block);
Status decodeBlock(std::string_view bytes, JobBlock& block);

std::string encodeResults(const JobBlock& block, const std::vector<std::string>& results);
// The results of one block, one per job; refuses bytes of another layout or count.
Status decodeResults(std::string_view bytes, JobBlock& block, std::vector<std::string>& results);

// The line that reports a rank that cannot go on: "Rank 2 on node7: <message>".
std::string rankFailure(int rank, const std::string& host, const std::string& message);

}  // namespace kivra::mpi
