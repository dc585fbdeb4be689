#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/result.h"
#include "simulation/subset_answer.h"

namespace kivra {

// How the loci of a simulation are chosen, in the order the strategy form lists them.
enum class LociStrategy { YourChoice, CumulativeSequence, AllSubsets, MinimalSubsets };

// How a simulation run ended and the message to show the user.
struct SimulationOutcome {
    SimulationOutcome() = default;
    SimulationOutcome(RunResult r, std::string m, std::optional<SubsetAnswer> a = std::nullopt)
        : result(r), message(std::move(m)), answer(std::move(a)) {}

    RunResult result = RunResult::Completed;
    std::string message;
    std::optional<SubsetAnswer> answer;  // a completed subsets run: how many loci, and which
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

// Set from another thread to stop a run: it then ends between two iterations, with none of its
// result files put in place.
using SimulationCancel = std::shared_ptr<const std::atomic<bool>>;

inline bool cancelRequested(const SimulationCancel& cancel) {
    return cancel && cancel->load();
}

// The outcome of a run that was asked to stop: a failure caused by the stop reads as cancelled.
SimulationOutcome outcomeOfCancellable(SimulationOutcome outcome, const SimulationCancel& cancel);

}  // namespace kivra
