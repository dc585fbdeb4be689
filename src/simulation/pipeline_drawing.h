#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/status.h"
#include "simulation/loci_sets.h"
#include "simulation/simulation_mode.h"

namespace kivra {

// Iterations drawn ahead, in run order, waiting to be allocated and merged.
struct DrawnBatch {
    std::vector<IterationPtr> iterations;
    std::vector<IterationPlace> places;
    bool finished = false;    // no loci set follows
    bool atBoundary = false;  // the next loci set starts a new size
    Status status;
};

// The drawing's place in the run: the loci set being drawn and its next iteration, walking the one
// enumeration of the run.
class DrawingCursor {
  public:
    DrawingCursor(LociSetEnumeration& sets, IterationDrawing& drawing, const PipelineSettings& settings)
        : sets_(sets), drawing_(drawing), s_(settings) {}

    // Draws up to capacity iterations. With stopAtSizes, a batch ends before a new size of subsets
    // (the minimal subsets must know whether the sizes before it reached their criterion).
    DrawnBatch draw(std::size_t capacity, bool stopAtSizes);
    // Only replays the draws of the next `count` iterations; false when the run ends before them.
    bool replay(std::uint64_t count);

  private:
    // Moves to the next iteration, entering the next set when the current one is done; false at the
    // end of the run.
    bool advance(IterationPlace& place);

    LociSetEnumeration& sets_;
    IterationDrawing& drawing_;
    const PipelineSettings& s_;
    LociSet current_;
    LociSetRole role_;
    bool haveSet_ = false;
    bool sizeStarts_ = false;
    bool lastOfSize_ = false;
    int nextIteration_ = 0;
};

// Allocates the iterations of a batch on `threads` threads: side by side, or one after another each
// on every thread when the batch is smaller than the threads and the allocation uses them.
Status allocateBatch(const IterationDrawing& drawing, int threads, std::vector<IterationPtr>& batch);

}  // namespace kivra
