#include "simulation/mode_run.h"
#include "simulation/nonsexed/nonsexed_mode.h"

namespace kivra {

std::unique_ptr<IterationWorker> makeNonSexedIterationWorker(const NonSexedSimulationSettings& settings,
                                                             Status& status) {
    return makeModeWorker<nonsexed::NonSexedMode>(settings, status);
}

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    return runMode<nonsexed::NonSexedMode>(settings, static_cast<int>(settings.locusNames.size()));
}

}  // namespace kivra
