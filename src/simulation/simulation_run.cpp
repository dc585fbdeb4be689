#include "simulation/simulation_run.h"

#include "model/run_messages.h"

namespace kivra {

SimulationOutcome outcomeOfCancellable(SimulationOutcome outcome, const SimulationCancel& cancel) {
    if (outcome.result == RunResult::Failed && cancelRequested(cancel))
        return {RunResult::Cancelled, CancelledMessage};
    return outcome;
}

}  // namespace kivra
