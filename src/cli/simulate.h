#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/simulate_sexed.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace CLI {
class App;
}

namespace kivra::cli {

// The options of `kivra-cli simulate` as given; numbers stay text until they are checked.
struct SimulateOptions {
    std::optional<std::string> parents;      // parental procedure
    std::optional<std::string> sample;       // pre-parental procedure
    std::optional<std::string> collected;    // estimated pseudo-collected parents (default 0)
    std::optional<std::string> uncollected;  // default 0
    std::optional<std::string> uncollectedSample;
    std::string loci, project;
    std::string offspringCount = "0";
    std::string iterations = "1";
    std::string errorModel;
    std::string tolerance = "2";
    std::optional<std::string> strategy;
    std::optional<std::string> use, sequence;
    std::optional<std::string> startSize;  // default 1
    std::optional<std::string> criterion;  // default 0.98
    bool noMatrices = false;
    bool serviceFile = false;  // also for the subset strategies, which leave it out by default
    bool noServiceFile = false;
    std::optional<std::string> noPartial;  // classes by collected parents: 2,1,0
    std::optional<std::string> seed;
    int threads = 0;
    SexedSimulateOptions sexed;
};

CLI::App* addSimulateCommand(CLI::App& app, SimulateOptions& options);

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

// Runs the simulation of a prepared request and writes its files.
SimulationOutcome runSimulation(const SimulationRequest& request);

// Checks the options and the setup chain in order, then runs the simulation. Messages go to err,
// the final message to out.
int runSimulate(const SimulateOptions& options, std::ostream& out, std::ostream& err);

}  // namespace kivra::cli
