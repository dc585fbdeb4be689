#include "cli/simulate.h"

#include <filesystem>

#include "app/simulation_preparation.h"
#include "app/simulation_request.h"

namespace kivra::cli {

int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    SimulationRequest request;
    std::error_code ec;
    const bool folderMade = !std::filesystem::exists(o.project, ec);
    if (const int code = prepareSimulation(o, request, ProjectFolder::Create, err)) return code;
    printClockSeed(o, request.sexed ? request.sexedSettings.seed : request.nonSexed.seed, out);
    const SimulationOutcome outcome = runSimulation(request);
    if (outcome.result == SimulationResult::Error) removeFolderOfRefusedRun(o.project, folderMade);
    return reportOutcome(outcome, out, err);
}

}  // namespace kivra::cli
