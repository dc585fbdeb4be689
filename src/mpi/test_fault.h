#pragma once

namespace kivra::mpi {

// For the tests of a rank killed mid-run: when KIVRA_MPI_TEST_KILL_RANK names this rank, the rank
// kills itself (SIGKILL) after working out its first block, before the results leave it.
void killIfTestAsks(int rank);

// For the tests of a rank that stops answering: when KIVRA_MPI_TEST_STOP_RANK names this rank, the
// rank stops itself (SIGSTOP) at the same point (rank 0: after its own worker's first block).
void stopIfTestAsks(int rank);

}  // namespace kivra::mpi
