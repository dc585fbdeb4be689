#include "mpi/test_fault.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace kivra::mpi {

void killIfTestAsks(int rank) {
    const char* value = std::getenv("KIVRA_MPI_TEST_KILL_RANK");
    if (value && std::string(value) == std::to_string(rank)) std::raise(SIGKILL);
}

void stopIfTestAsks(int rank) {
    const char* value = std::getenv("KIVRA_MPI_TEST_STOP_RANK");
    if (value && std::string(value) == std::to_string(rank)) std::raise(SIGSTOP);
}

}  // namespace kivra::mpi
