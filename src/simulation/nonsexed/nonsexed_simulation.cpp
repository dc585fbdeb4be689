#include <memory>

#include "simulation/nonsexed/nonsexed_mode.h"
#include "simulation/pipeline_worker.h"
#include "simulation/simulation_pipeline.h"
#include "simulation/threaded_exchange.h"

namespace kivra {

std::unique_ptr<IterationWorker> makeNonSexedIterationWorker(const NonSexedSimulationSettings& settings,
                                                             Status& status) {
    return makeModeWorker<nonsexed::NonSexedMode>(settings, status);
}

SimulationOutcome runNonSexedSimulation(const NonSexedSimulationSettings& settings) {
    return runOnThreads(settings, static_cast<int>(settings.locusNames.size()), makeNonSexedIterationWorker,
                        [](const NonSexedSimulationSettings& s) {
                            nonsexed::NonSexedMode mode(s);
                            return SimulationPipeline(mode.pipeline(), mode.writing(), mode.drawing()).run();
                        });
}

}  // namespace kivra
