#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "allocation/pair_evaluation.h"
#include "allocation/pair_search.h"
#include "model/parentage_data.h"
#include "model/progress.h"
#include "model/text_writer.h"

namespace kivra {

// Where the pair search looks: the parental groups in which pairs are formed, the offspring to
// allocate, and whether pairs of the same two identifiers are stored once.
struct PairLayout {
    bool sexed = false;
    std::vector<Group> groups;        // non-sexed groups, or male groups
    std::vector<Group> femaleGroups;  // sexed only, as slots of the individuals table
    int offspringBegin = 0;           // offspring slots [offspringBegin, offspringEnd)
    int offspringEnd = 0;
    bool duplicatePairTest = true;
    bool trackRunnerUp = false;  // keep the likelihood of the best other pair (the pedigree table)
    bool scoreParents = true;    // score the first pair's members against unsampled parents
};

// Group boundaries (record numbers within a file) turned into slot ranges starting at firstSlot.
std::vector<Group> groupsFromBounds(const std::vector<int>& bounds, int firstSlot);

// The layout of a simulation: one group over the whole (pseudo)collected range - non-sexed
// [0, parentEnd); sexed males [0, parentEnd) with females [parentEnd, femaleEnd) - no identifier test,
// the runner-up kept (for delta), and the pseudo-offspring [offspringBegin, offspringEnd). Separator
// records take part in no pair, as a parent of likelihood 0 would not.
PairLayout simulationLayout(const ParentageData& data, bool sexed, int offspringBegin, int offspringEnd);

enum class AllocationPass { NoError = 1, UniformError = 2 };

// The task name a pass reports its progress under ("No Error pass", "Uniform Error pass"); the unit is
// "offspring".
const char* passTaskName(AllocationPass pass);

// Searches the candidate pairs of every offspring of the layout (or, onlyUnallocated, of those still
// without a pair) with the current locus models, on several threads; the results do not depend on
// their count. The positions of every loaded record must have been written (assignPositions) over the
// rows the models were built on.
// Once cancel is set the remaining offspring are skipped (the run is then abandoned).
void runSearchPass(ParentageData& data, const PairLayout& layout, AllocationPass pass, bool onlyUnallocated,
                   int threads, const ProgressCallback& progress, const std::atomic<bool>* cancel = nullptr);

// The two-pass allocation of every offspring of the layout over loaded data:
//  1. "No Error" matrices over `rows`, a search of every offspring;
//  2. "Uniform Error" matrices (error sum 0.02) over `rows` - printed into *matrices when it is given -
//     and a search of the offspring still without a pair.
// `rows` are the allele rows the positions were written against: the sorted catalogue of an
// allocation run, or the allele ladder of a simulation. Each offspring's candidateCount,
// candidatePairs and tooManyPairs hold the result, with the scores of the first pair's members
// (scoreFirstPairs) after each pass; data.locusModels end as the Uniform Error models.
// Touches nothing but `data` (no global state): simulation workers may run it at the same time on
// tables of their own, each with threads = 1. threads = 0 uses every core.
// Once cancel is set the search stops early and the second pass is not made.
void allocateTwoPasses(ParentageData& data, const PairLayout& layout, const AlleleTable& rows,
                       TextWriter* matrices, int threads, const ProgressCallback& progress = {},
                       const std::atomic<bool>* cancel = nullptr);

int effectiveThreadCount(int requested);

// The evaluation of one offspring's first candidate pair, with its trace block as text.
struct OffspringEvaluation {
    PairEvaluation evaluation;
    PairOffsets offsets;
    std::string trace;
};

// Evaluates every offspring of the layout (in parallel, without touching shared records) against the
// tolerance; an offspring without a pair gets the trace of "no pair" and no exceeded flag. The caller
// writes the traces and stores the offsets in file order. Without traces, none is formatted.
std::vector<OffspringEvaluation> evaluateOffspring(const ParentageData& data, const PairLayout& layout,
                                                   int maxOffsetTolerance, int tokenLength,
                                                   ParentLabels labels, int threads, bool traces = true);

// evaluateOffspring with the traces of every offspring appended to `traces` in slot order, written
// in place (a run of consecutive offspring per thread) rather than kept one by one.
std::vector<OffspringEvaluation> evaluateOffspringInto(const ParentageData& data, const PairLayout& layout,
                                                       int maxOffsetTolerance, int tokenLength,
                                                       ParentLabels labels, int threads, std::string& traces);

}  // namespace kivra
