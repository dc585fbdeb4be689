#include "simulation/nonsexed/nonsexed_simulation_settings.h"

namespace kivra {

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings&) {
    return {SimulationResult::Error, "The non-sexed simulation is not available in this build"};
}

}  // namespace kivra
