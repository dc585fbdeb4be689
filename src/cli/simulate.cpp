#include "cli/simulate.h"

#include <filesystem>

#include "app/exit_codes.h"
#include "app/simulation_preparation.h"
#include "app/simulation_request.h"
#include "model/project_lock.h"

namespace kivra::cli {

namespace {

// The checks, then the run in the locked project folder; its final message on out.
Status simulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    const bool folderMade = !std::filesystem::exists(o.project, ec);
    const Result<SimulationRequest> prepared = prepareSimulation(o, ProjectFolder::Create, err);
    if (!prepared) return prepared.failure();
    SimulationRequest request = prepared.value();
    ProjectLock lock;
    if (Status st = lock.acquire(o.project, o.project); !st) return st;
    recordCommand(request, o.commandLine);
    printClockSeed(o, request.sexed ? request.sexedSettings.seed : request.nonSexed.seed, out);
    const SimulationOutcome outcome = runSimulation(request);
    lock.release();
    if (outcome.result == RunResult::Failed) removeFolderOfRefusedRun(o.project, folderMade);
    return simulationEnd(outcome, out);
}

}  // namespace

int runSimulate(const SimulateOptions& o, std::ostream& out, std::ostream& err) {
    return reportEnd(simulate(o, out, err), out, err);
}

}  // namespace kivra::cli
