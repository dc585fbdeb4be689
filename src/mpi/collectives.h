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

// The worker threads of this rank: `requested` when above 0, otherwise the cores this rank may run on
// shared with the other ranks of its machine (at least 1). Collective.
int threadsOfRank(MPI_Comm comm, int requested);

// The machine's cores shared out among its ranks (the first ranks take one more when they do not
// divide evenly), but no more than the cores the rank may run on; at least 1.
int shareOfCores(int cores, int allowedCores, int nodeRank, int nodeRanks);

}  // namespace kivra::mpi
