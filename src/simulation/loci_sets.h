#pragma once

#include <array>
#include <cstdint>

#include "allocation/run_settings.h"
#include "model/capacities.h"
#include "simulation/loci_subsets.h"
#include "simulation/simulation_run.h"

namespace kivra {

// A set of loci the iterations run on: one choice, a step of the sequence or a subset.
struct LociSet {
    std::array<int, MaxLoci> used{};
    std::uint64_t ordinal = 0;  // from 0, in run order
    int size = 0;               // number of loci of a subset; the step of a sequence; 0 for a choice
};

// The loci sets of a run in run order, the one enumeration that the run, its worker threads, the
// processes of a cluster run and the merge all follow: the chosen loci (every locus for a choice of
// all), the steps of the cumulative sequence (step k: the loci at positions 1 to k), or every subset
// from the start size up, size by size, each size in the order of nextSubset.
class LociSetEnumeration {
  public:
    // choice is kept by reference. stopAtNextSize, when given, is read at each size boundary: true
    // ends the run there (minimal subsets whose criterion is reached).
    LociSetEnumeration(LociStrategy strategy, const LociChoice& choice, int locusCount, int startSize,
                       const bool* stopAtNextSize = nullptr);

    // The next set, or false at the end.
    bool next(LociSet& set);
    // Whether the set the next call returns starts a new size of subsets (the minimal subsets must
    // wait for the results of the sizes before it).
    bool sizeBoundaryAhead() const { return subsets_ && fresh_; }
    // Whether the set last returned is the last of its size (always true but for subsets).
    bool lastOfSize() const { return !subsets_ || last_; }

  private:
    LociStrategy strategy_;
    const LociChoice& choice_;
    int locusCount_;
    bool subsets_;
    const bool* stop_;
    int size_;
    LocusMask mask_{};
    bool fresh_ = true;  // subsets: the next set is the first of size_
    bool last_ = false;
    std::uint64_t indexInSize_ = 0;
    std::uint64_t ordinal_ = 0;
};

// Whether the strategy runs subsets of the loci.
inline bool runsSubsets(LociStrategy strategy) {
    return strategy == LociStrategy::AllSubsets || strategy == LociStrategy::MinimalSubsets;
}

// What a loci set is to the files of its run.
struct LociSetRole {
    // The files give its iterations one by one: the chosen loci, the last step of a sequence.
    bool describesIterations = false;
    // Every locus of the run, which gives the critical values of the confidence levels.
    bool allLoci = false;
};
LociSetRole lociSetRole(LociStrategy strategy, const LociSet& set, int locusCount);

// The number of loci sets of a run (all of them, whether or not the minimal subsets stop early).
std::uint64_t lociSetCount(LociStrategy strategy, int locusCount, int startSize);
// The loci sets of the subset sizes from startSize through size.
std::uint64_t subsetsThroughSize(int locusCount, int startSize, int size);

// The one numbering of the iterations of a run into jobs: iteration i (from 0) of the loci set with
// ordinal o is job o x iterations + i. Counts saturate at UINT64_MAX.
class JobNumbering {
  public:
    explicit JobNumbering(int iterations) : iterations_(iterations > 0 ? iterations : 0) {}
    std::uint64_t job(std::uint64_t ordinal, int iteration) const {
        return ordinal * iterations_ + static_cast<std::uint64_t>(iteration);
    }
    // The jobs of the first `sets` loci sets: the first job past them.
    std::uint64_t jobsOf(std::uint64_t sets) const;

  private:
    std::uint64_t iterations_;
};

// The jobs of a whole run: loci sets x iterations.
std::uint64_t simulationJobCount(LociStrategy strategy, int locusCount, int startSize, int iterations);

}  // namespace kivra
