#include "cli/simulate.h"

#include <filesystem>

#include "app/exit_codes.h"
#include "app/simulation_preparation.h"
#include "app/simulation_request.h"
#include "model/project_lock.h"

namespace kivra::cli {

int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const bool folderMade = !std::filesystem::exists(o.project, ec);
    const Result<SimulationRequest> prepared = prepareSimulation(o, ProjectFolder::Create, err);
    if (!prepared) return reportFailure(prepared.failure(), err);
    SimulationRequest request = prepared.value();
    ProjectLock lock;
    if (Status st = lock.acquire(o.project, o.project); !st) return reportFailure(st.failure(), err);
    recordCommand(request, o.commandLine);
    printClockSeed(o, request.sexed ? request.sexedSettings.seed : request.nonSexed.seed, out);
    const SimulationOutcome outcome = runSimulation(request);
    lock.release();
    if (outcome.result == RunResult::Failed) removeFolderOfRefusedRun(o.project, folderMade);
    return reportOutcome(outcome, out, err);
}

}  // namespace kivra::cli
