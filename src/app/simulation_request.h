#pragma once

#include <ostream>

#include "app/simulate_options.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// A simulation whose options and setup chain passed their checks: the settings of the run, in the
// sexed or the non-sexed form.
struct SimulationRequest {
    bool sexed = false;
    NonSexedSimulationSettings nonSexed;
    SexedSimulationSettings sexedSettings;
};

// Checks the options and the setup chain in order, into the settings of the run. 0 when the run can
// start; otherwise the message is on err and the exit code is returned.
int prepareSimulation(const SimulateOptions& options, SimulationRequest& request, ProjectFolder folder,
                      std::ostream& err);

// The sexed simulation from the options: usage checks and the checks of the sexed setup chain in
// order, into the settings of the run. Non-sexed options among them are a usage error. 0 when the run
// can start; otherwise the message is on err and the exit code is returned.
int prepareSexedSimulation(const SimulateOptions& options, SexedSimulationSettings& settings,
                           ProjectFolder folder, std::ostream& err);

// Runs the simulation of a prepared request and writes its files.
SimulationOutcome runSimulation(const SimulationRequest& request);

}  // namespace kivra
