#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

SimulationOutcome runSexedSimulation(const SexedSimulationSettings&) {
    return {SimulationResult::Error, "The sexed simulation is not available in this build"};
}

}  // namespace kivra
