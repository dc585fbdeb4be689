#include <algorithm>

#include "simulation/mode_run.h"
#include "simulation/sexed/sexed_mode.h"

namespace kivra {

std::unique_ptr<IterationWorker> makeSexedIterationWorker(const SexedSimulationSettings& settings,
                                                          Status& status) {
    return makeModeWorker<SexedMode>(settings, status);
}

SimulationOutcome runSexedSimulation(const SexedSimulationSettings& settings) {
    return runMode<SexedMode>(settings, std::min(static_cast<int>(settings.locusNames.size()), MaxLoci));
}

}  // namespace kivra
