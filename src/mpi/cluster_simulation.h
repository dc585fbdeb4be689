#pragma once

#include <mpi.h>

#include <ostream>
#include <string>

#include "app/simulation_request.h"
#include "mpi/cluster_command_line.h"

namespace kivra::mpi {

// `kivra-mpi simulate` on every rank of comm, `arguments` the command line after the program's name.
// Rank 0 checks the options and the setup chain as kivra-cli does (its messages on err, once) and
// gives its seed to the other ranks; each other rank prepares the same run without touching the
// project folder and builds its worker. A rank that cannot (other options, an input file it cannot
// read or that differs from rank 0's) is named by rank 0 and nothing runs. Then rank 0 merges and writes
// every file while all ranks, rank 0 too, work out the iterations; rank 0 prints the final message on out.
// Returns the exit code, the same on every rank.
// A rank that stops answering for cluster.rankTimeoutSeconds ends the job: rank 0 names it, removes
// what the run wrote and aborts every rank (MPI_Abort with the exit code of the run).
int runClusterSimulation(const SimulateOptions& options, const ClusterOptions& cluster,
                         const std::string& arguments, MPI_Comm comm, std::ostream& out, std::ostream& err);

}  // namespace kivra::mpi
