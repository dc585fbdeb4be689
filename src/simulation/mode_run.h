#pragma once

#include <memory>

#include "model/status.h"
#include "simulation/iteration_exchange.h"
#include "simulation/pipeline_worker.h"
#include "simulation/simulation_pipeline.h"
#include "simulation/threaded_exchange.h"

namespace kivra {

// A run of a mode through the pipeline, its iterations shared out over the settings' threads when
// there are enough of them. Mode has Mode(const Settings&), pipeline(), writing() and drawing().
template <typename Mode, typename Settings>
SimulationOutcome runMode(const Settings& settings, int locusCount) {
    auto makeWorkers = [](const Settings& s, int count, Status& status) {
        return makeModeWorkers<Mode, Settings>(s, count, status, true);
    };
    return runOnThreads(settings, locusCount, makeWorkers, [](const Settings& s) {
        Mode mode(s);
        return SimulationPipeline(mode.pipeline(), mode.writing(), mode.drawing()).run();
    });
}

}  // namespace kivra
