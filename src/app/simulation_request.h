#pragma once

#include <ostream>

#include "app/simulate_options.h"
#include "model/result.h"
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

// Checks the options and the setup chain in order, into the settings of the run: a usage or an input
// failure when the run cannot start. Notes for the user (a service file above 1 GB) go to notes.
Result<SimulationRequest> prepareSimulation(const SimulateOptions& options, ProjectFolder folder,
                                            std::ostream& notes);

// The sexed simulation from the options: usage checks and the checks of the sexed setup chain in
// order, into the settings of the run. Non-sexed options among them are a usage failure.
Result<SexedSimulationSettings> prepareSexedSimulation(const SimulateOptions& options, ProjectFolder folder,
                                                       std::ostream& notes);

// Keeps the command line that asked for the run in its record (Run.tsv).
void recordCommand(SimulationRequest& request, const std::string& commandLine);

// Runs the simulation of a prepared request and writes its files.
SimulationOutcome runSimulation(const SimulationRequest& request);

}  // namespace kivra
