#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

SexedSimulationResult runSexedSimulation(ParentageData&, const SexedSimulationSettings&) {
    return {SimulationEnd::Error, "The sexed simulation is not available in this build"};
}

}  // namespace kivra
