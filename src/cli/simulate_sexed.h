#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "cli/simulate_common.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace CLI {
class App;
}

namespace kivra::cli {

struct SimulateOptions;

// The options of the sexed form of `kivra-cli simulate`, as given.
struct SexedSimulateOptions {
    std::optional<std::string> males, females;            // parental procedure
    std::optional<std::string> maleSample, femaleSample;  // pre-parental procedure
    std::optional<std::string> collectedMales, collectedFemales;
    std::optional<std::string> uncollectedMales, uncollectedFemales;
    std::optional<std::string> uncollectedMaleSample, uncollectedFemaleSample;
    const CLI::App* command = nullptr;

    bool given() const;
};

void addSexedSimulateOptions(CLI::App& command, SexedSimulateOptions& options);

// The sexed simulation from the options: usage checks and the checks of the sexed setup chain in
// order, into the settings of the run. Non-sexed options among them are a usage error. 0 when the run
// can start; otherwise the message is on err and the exit code is returned.
int prepareSexedSimulation(const SimulateOptions& options, SexedSimulationSettings& settings,
                           ProjectFolder folder, std::ostream& err);

}  // namespace kivra::cli
