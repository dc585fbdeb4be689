#pragma once

// What a simulation mode (non-sexed, sexed) gives the one pipeline that runs every simulation: the
// drawing and allocation of its iterations (the side the threads and the processes of a cluster run
// work on too) and the writing of its files (the merging side). The pipeline owns the order of the
// run; a mode owns its classes, pools, draws, scoring and the texts and layouts of its files.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "model/status.h"
#include "simulation/iteration_exchange.h"
#include "simulation/loci_sets.h"
#include "simulation/simulation_run.h"

namespace kivra {

// What the pipeline needs of a run's settings, whatever the mode.
struct PipelineSettings {
    LociStrategy strategy = LociStrategy::YourChoice;
    const LociChoice* loci = nullptr;
    int locusCount = 0;
    int startSize = 1;
    int iterations = 1;
    int threads = 0;  // 0 = all cores
    SimulationProgressCallback progress;
    SimulationCancel cancel;
    IterationExchange* exchange = nullptr;
};

// The pipeline's part of a mode's settings, over locusCount loci.
template <typename Settings>
PipelineSettings pipelineSettingsOf(const Settings& s, int locusCount) {
    PipelineSettings p;
    p.strategy = s.strategy;
    p.loci = &s.loci;
    p.locusCount = locusCount;
    p.startSize = s.startSize;
    p.iterations = s.iterations;
    p.threads = s.threads;
    p.progress = s.progress;
    p.cancel = s.cancel;
    p.exchange = s.exchange;
    return p;
}

// One iteration of a mode on its way from the drawing through the allocation to the merge; each mode
// derives its own.
class ModeIteration {
  public:
    virtual ~ModeIteration() = default;
};
using IterationPtr = std::unique_ptr<ModeIteration>;

// Where an iteration stands in the run.
struct IterationPlace {
    LociSet set;
    int iteration = 0;        // within the set, from 0
    bool first = false;       // the set's first iteration
    bool last = false;        // the set's last iteration
    bool sizeStarts = false;  // subsets: the set is the first of its size
    bool lastOfSize = false;  // the set is the last of its size (always, but for subsets)
    LociSetRole role;         // of the set
};

// The drawing side of a mode: every random draw in run order, and the allocation of what is drawn.
class IterationDrawing {
  public:
    virtual ~IterationDrawing() = default;
    // The set-up of a worker that only draws and allocates; a run's own drawing is set up by the
    // start of its writing side.
    virtual Status prepareWorker() = 0;
    // The drawing reaches a new loci set (every set, whether drawn or only replayed).
    virtual void enterSet(const LociSet& set) = 0;
    // Draws one iteration.
    virtual Status draw(const IterationPlace& place, IterationPtr& iteration) = 0;
    // The draws of draw() and nothing else: the random source ends where drawing would leave it.
    virtual void replay(const IterationPlace& place) = 0;
    // Whether one allocation can use several threads (a batch of fewer iterations than threads then
    // runs its iterations one after another, each on every thread).
    virtual bool allocationUsesThreads() const = 0;
    // Allocates and evaluates an iteration; touches only the iteration, so several run at once.
    virtual void allocate(ModeIteration& iteration, int threads) const = 0;
    // What the merge of the iteration needs, for the process that merges it.
    virtual std::string encode(std::uint64_t job, ModeIteration& iteration) = 0;
};

// How a run that did not fail ends.
enum class RunEnd { Completed, SteppingError };

// The writing side of a mode: the checks, the files and what the iterations add to them.
class RunWriting {
  public:
    virtual ~RunWriting() = default;
    // The checks that come before any file is written.
    virtual Status prepareRun() = 0;
    // The headers, the drawing's set-up and the stepping check; steppingError set: the run ends there.
    virtual Status startRun(bool& steppingError) = 0;
    // Before the first iteration of a set is merged (or taken from an exchange).
    virtual void startSet(const IterationPlace& place) = 0;
    // An iteration another process worked out, from what its encode() gave.
    virtual Status decode(std::string_view payload, std::uint64_t job, const IterationPlace& place,
                          IterationPtr& iteration) = 0;
    // Scores an iteration and writes what it gives, in run order.
    virtual void merge(const IterationPlace& place, ModeIteration& iteration) = 0;
    // After the last iteration of a set (given again); true when it reaches the minimal subsets'
    // criterion.
    virtual bool endSet(const IterationPlace& place, ModeIteration& last) = 0;
    // Minimal subsets: the size just ended reached the criterion.
    virtual void writeCriterionReached(int size) = 0;
    // After the last set.
    virtual void endRun() = 0;
    // Puts the files in place, all or nothing, keeping and dropping the files of the end.
    virtual Status commit(RunEnd end) = 0;
    // The outcome of a completed run.
    virtual SimulationOutcome completed() = 0;
};

}  // namespace kivra
