#include "mpi/launch_check.h"

#include <cstdlib>

namespace kivra::mpi {

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

bool startedBySrunWithoutPmix(const EnvironmentLookup& environment) {
    const bool srunStep = environment("SLURM_STEP_ID").has_value() && environment("SLURM_PROCID").has_value();
    const bool pmix = environment("PMIX_RANK").has_value() || environment("PMIX_NAMESPACE").has_value();
    const bool mpirun = environment("OMPI_COMM_WORLD_SIZE").has_value();
    return srunStep && !pmix && !mpirun;
}

bool firstTaskOfStep(const EnvironmentLookup& environment) {
    return environment("SLURM_PROCID").value_or("0") == "0";
}

}  // namespace kivra::mpi
