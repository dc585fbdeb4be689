#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "allocation/parent_scores.h"
#include "model/parentage_data.h"
#include "simulation/nonsexed/nonsexed_scoring.h"
#include "simulation/nonsexed/nonsexed_statistics.h"

namespace kivra {

// Everything the drawing stage makes for one iteration: the table of its parents and pseudo-offspring,
// placed on the allele ladder, and the texts that must reach the files.
struct IterationJob {
    std::uint64_t lociSet = 0;  // ordinal of the loci set (subset or sequence step), from 0
    int iteration = 0;          // within the loci set, from 0
    bool firstOfSet = false;
    bool lastOfSet = false;
    bool printMatrices = false;  // the first iteration of a loci set, when the matrices file is kept
    // The confidence in named parents is gathered from it (the set of every locus): its allocations
    // need the scores of their parents and the best other pair.
    bool scoresParents = true;
    std::unique_ptr<ParentageData> table;
    ClassCounts counts;
    std::string productionMatrices;  // printed production matrices (printMatrices)
    // The generated texts (kept for the last iteration of a run: the files keep its contents).
    std::string pseudoCollectedText, uncollectedText, pseudoOffspringText;
    // Last iteration of a loci set: the catalogues of its pseudo-offspring and of its whole table (held
    // apart, so that the other iterations neither make nor clear them).
    struct Catalogues {
        AlleleCatalogue offspring;
        AlleleCatalogue table;
    };
    std::unique_ptr<Catalogues> catalogues;
};

// What allocating and evaluating an iteration gives.
struct IterationResult {
    std::vector<ScoredAllocation> allocations;  // per pseudo-offspring, in slot order
    std::vector<AllocationEvidence> evidence;   // the same, for the confidence in named parents
    std::string traces;                         // the evaluation trace of every pseudo-offspring
    std::string allocationMatrices;             // printed second-pass matrices (printMatrices)
};

// Both allocation passes and the evaluation of every pseudo-offspring of the job; touches only the
// job's own table.
IterationResult allocateIteration(IterationJob& job, int maxOffsetTolerance, int tokenLength, bool traces,
                                  int threads);

// Decision and pair-outcome scoring of an iteration, class by class.
IterationValues scoreIteration(const IterationResult& result, const ClassCounts& counts, double p);

}  // namespace kivra
