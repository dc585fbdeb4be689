#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "allocation/parent_scores.h"
#include "model/parentage_data.h"
#include "model/status.h"
#include "simulation/sexed/sexed_run.h"
#include "simulation/sexed/sexed_scoring.h"

namespace kivra {

// One iteration on its way through the run: made by the producer, allocated by a worker, scored and
// written by the merge.
struct SexedIterationWork {
    int iteration = 0;
    // The confidence in named parents is gathered from it (the set of every locus): its allocations
    // need the scores of their parents and the best other pair.
    bool scoresParents = true;
    std::unique_ptr<ParentageData> data;  // the merge reads it at iteration 0 (the loci with their units)
    int poolEnd = 0;                      // uncollectedFemaleEnd: the first pseudo-offspring's slot
    std::array<int, SexedClassCount> classEnd{};
    std::string productionMatrices;  // iteration 0 with the matrices kept
    std::string allocationMatrices;
    std::string service;
    std::vector<SexedAllocation> allocations;  // per pseudo-offspring, in class order
    std::vector<AllocationEvidence> evidence;  // the same, for the confidence in named parents
    // The generated files' texts; the files of the run keep the last iteration's.
    std::vector<std::pair<SexedOutputFiles::Id, std::string>> generated;
};

// Everything an iteration draws, in the order of the draws: the generated parents, then the
// pseudo-offspring; the pool is loaded and placed on the ladder on the way.
// w.data, when given, is a table in the state of a new one (from a TableStore) to draw into.
Status produceIteration(SexedRun& run, const LociSetWrites& writes, SexedIterationWork& w);

// The draws of produceIteration and nothing else: the random source ends where producing would
// leave it.
void replayIteration(SexedRun& run);

// The two allocation passes and the evaluation of every pseudo-offspring's pair; touches only the
// iteration's own table.
void allocateIteration(const SexedRun& run, SexedIterationWork& w);

// The last iteration's pseudo-offspring and whole table, counted and sorted for the matrices file.
void countLastIteration(const ParentageData& last, const std::array<int, SexedClassCount>& classEnd,
                        AlleleCatalogue& offspring, AlleleCatalogue& table);

// What the merge of one iteration needs from the process that worked it out; the catalogues go with
// the last iteration of a loci set when the matrices file is kept.
std::string encodeSexedPayload(std::uint64_t jobNumber, const SexedIterationWork& w, int locusCount,
                               const AlleleCatalogue* offspring, const AlleleCatalogue* table);

// Reads a payload back. w.data, when given, holds the loci and receives their unit distances. Fails
// when the payload is not the one of jobNumber or is damaged.
Status decodeSexedPayload(std::string_view bytes, std::uint64_t jobNumber, int locusCount,
                          SexedIterationWork& w, AlleleCatalogue& offspring, AlleleCatalogue& table,
                          bool& catalogues);

}  // namespace kivra
