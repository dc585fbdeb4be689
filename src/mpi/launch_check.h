#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kivra::mpi {

constexpr std::string_view SrunWithoutPmixMessage = "started by srun without PMIx: use `srun --mpi=pmix`";

// The value of an environment variable, or nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> processEnvironment(const char* name);

// A task of an srun step that Open MPI cannot join: srun started it (a job step, not the batch
// script itself) with no PMIx server, and no mpirun started it either. Debian's Open MPI then fails
// in MPI_Init with a page of text from every task.
bool startedBySrunWithoutPmix(const EnvironmentLookup& environment);

// The task of such a step that says so (the others say nothing): Slurm's task 0.
bool firstTaskOfStep(const EnvironmentLookup& environment);

}  // namespace kivra::mpi
