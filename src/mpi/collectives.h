#pragma once

#include <mpi.h>

#include <string>
#include <vector>

namespace kivra::mpi {

// The collective steps of a run's start; every rank of comm calls them in the same order.
int broadcastNumber(MPI_Comm comm, int value);               // rank 0's value on every rank
std::string broadcastText(MPI_Comm comm, std::string text);  // rank 0's text on every rank
std::vector<int> gatherNumbers(MPI_Comm comm, int value);    // rank 0: every rank's value, in rank order
std::vector<std::string> gatherTexts(MPI_Comm comm, const std::string& text);

// The name of this rank's machine.
std::string hostName();

// The worker threads of this rank: `requested` when above 0, otherwise the CPUs this rank may use
// shared with the other ranks of its machine bound to the same CPUs (see defaultThreadsOfRank).
// Collective.
int threadsOfRank(MPI_Comm comm, int requested);

}  // namespace kivra::mpi
