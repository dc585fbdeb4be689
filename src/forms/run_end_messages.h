#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "allocation/allocation_engine.h"
#include "simulation/simulation_run.h"

namespace kivra::forms {

// The desktop's messages at the end of a run, in one place for every mode. A run that failed or was
// cancelled shows its message alone.

// An allocation: the engine's final message, the warnings about the input files (not after a run that
// wrote nothing), the confidence report, and the folder that holds the results (or the stepping error
// file).
std::string allocationEndMessage(const AllocationOutcome& outcome, const std::vector<std::string>& warnings,
                                 const std::string& resultsFolder);

// A simulation: the final message, the answer of a subsets run, the seed the clock gave (unless the
// environment set it), and the folder that holds the results.
std::string simulationEndMessage(const SimulationOutcome& outcome, std::uint32_t seed,
                                 const std::string& resultsFolder);

}  // namespace kivra::forms
