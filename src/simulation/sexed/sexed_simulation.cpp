#include <algorithm>
#include <memory>

#include "simulation/pipeline_worker.h"
#include "simulation/sexed/sexed_mode.h"
#include "simulation/simulation_pipeline.h"
#include "simulation/threaded_exchange.h"

namespace kivra {

std::unique_ptr<IterationWorker> makeSexedIterationWorker(const SexedSimulationSettings& settings,
                                                          Status& status) {
    return makeModeWorker<SexedMode>(settings, status);
}

SimulationOutcome runSexedSimulation(const SexedSimulationSettings& settings) {
    return runOnThreads(settings, std::min(static_cast<int>(settings.locusNames.size()), MaxLoci),
                        makeSexedIterationWorker, [](const SexedSimulationSettings& s) {
                            SexedMode mode(s);
                            return SimulationPipeline(mode.pipeline(), mode.writing(), mode.drawing()).run();
                        });
}

}  // namespace kivra
