#include "simulation/simulation_run.h"

#include "allocation/allocation_engine.h"

namespace kivra {

SimulationOutcome outcomeOfCancellable(SimulationOutcome outcome, const SimulationCancel& cancel) {
    if (outcome.result == SimulationResult::Error && cancelRequested(cancel))
        return {SimulationResult::Cancelled, CancelledMessage};
    return outcome;
}

}  // namespace kivra
