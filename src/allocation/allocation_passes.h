#pragma once

#include <string>
#include <vector>

#include "allocation/pair_evaluation.h"
#include "allocation/pair_search.h"
#include "allocation/run_settings.h"
#include "model/parentage_data.h"

namespace kivra {

// The groups of the loaded parental records and where the offspring start.
struct PairLayout {
    bool sexed = false;
    std::vector<Group> groups;        // non-sexed groups, or male groups
    std::vector<Group> femaleGroups;  // sexed only, as slots of the individuals table
    int offspringBegin = 0;
};

// Group boundaries (record numbers within a file) turned into slot ranges starting at firstSlot.
std::vector<Group> groupsFromBounds(const std::vector<int>& bounds, int firstSlot);

// Searches the candidate pairs of every offspring (or, onlyUnallocated, of those still without a
// pair) with the current locus models, on several threads; the results do not depend on their count.
void runSearchPass(ParentageData& data, const PairLayout& layout, AllocationPass pass, bool onlyUnallocated,
                   int threads, const ProgressCallback& progress);

int effectiveThreadCount(int requested);

// The evaluation of one offspring's first candidate pair, with its trace block as text.
struct OffspringEvaluation {
    PairEvaluation evaluation;
    PairOffsets offsets;
    std::string trace;
};

// Evaluates every offspring (in parallel, without touching shared records); the caller writes the
// traces and stores the offsets in file order.
std::vector<OffspringEvaluation> evaluateOffspring(const ParentageData& data, const PairLayout& layout,
                                                   int maxOffsetTolerance, int tokenLength,
                                                   ParentLabels labels, int threads);

}  // namespace kivra
