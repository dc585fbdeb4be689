#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kivra {

// How the loci of a simulation are chosen, in the order the strategy form lists them.
enum class LociStrategy { YourChoice, CumulativeSequence, AllSubsets, MinimalSubsets };

enum class SimulationResult { Completed, SteppingWarning, Error };

// How a simulation run ended and the message to show the user.
struct SimulationOutcome {
    SimulationResult result = SimulationResult::Completed;
    std::string message;
};

// Where a simulation run stands: subset (or sequence step) k of K, iteration i of n, all 1-based.
// K is exact (it can be far beyond what a run can finish). Called from the merging thread, never by
// two threads at once.
struct SimulationProgress {
    std::uint64_t subset = 0;
    std::uint64_t subsetTotal = 0;
    int iteration = 0;
    int iterationTotal = 0;
};
using SimulationProgressCallback = std::function<void(const SimulationProgress&)>;

}  // namespace kivra
