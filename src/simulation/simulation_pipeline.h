#pragma once

#include <cstdint>

#include "model/status.h"
#include "simulation/loci_sets.h"
#include "simulation/pipeline_drawing.h"
#include "simulation/simulation_mode.h"
#include "simulation/simulation_run.h"

namespace kivra {

// The one order of every simulation run, whatever its mode: the checks before any file, the start
// of the files with the stepping check, the loci sets of the run's enumeration one after another
// (their iterations drawn in run order, allocated on the threads and merged in iteration order, or
// taken from the exchange of a run spread over processes), then the end of the run: completed,
// stepping error or failure, with the files put in place all or nothing.
class SimulationPipeline {
  public:
    SimulationPipeline(const PipelineSettings& settings, RunWriting& writing, IterationDrawing& drawing)
        : s_(settings), writing_(writing), drawing_(drawing) {}
    SimulationOutcome run();

  private:
    Status runLociSets();
    // Draws, allocates and merges: the drawing of the next batch (one thread, in run order) runs
    // while the current batch is allocated, then the batch is merged in iteration order.
    Status runDrawn(LociSetEnumeration& sets);
    // The iterations' results taken from the exchange, in run order, in place of drawing and threads.
    Status runExchanged(LociSetEnumeration& sets);
    // Starts the set at its first iteration, then mergeStarted.
    void merge(const IterationPlace& place, ModeIteration& iteration);
    // Merges the iteration, ends the set after its last one and reports the progress.
    void mergeStarted(const IterationPlace& place, ModeIteration& iteration);
    bool minimal() const { return s_.strategy == LociStrategy::MinimalSubsets; }

    const PipelineSettings& s_;
    RunWriting& writing_;
    IterationDrawing& drawing_;
    std::uint64_t setTotal_ = 1;
    bool criterionMet_ = false;  // minimal subsets: at the size being run
};

}  // namespace kivra
