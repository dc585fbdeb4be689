#pragma once

#include <string>

#include "allocation/compatibility.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

struct LocusOffsets {
    int offset1 = 0;
    int offset2 = 0;
};

// Offsets of the two parents at one locus (differences divided by the offset step of u) and the
// rest of the locus's trace line; u is printed as stored.
LocusOffsets locusOffsets(TextWriter& out, CompatibilityCondition condition, int r, int j, int p1a, int p1b,
                          int p2a, int p2b, int unitDistance);

// The same offsets without the trace.
LocusOffsets locusOffsetValues(CompatibilityCondition condition, int r, int j, int p1a, int p1b, int p2a,
                               int p2b, int unitDistance);

struct PairEvaluation {
    int errors1 = 0;
    int errors2 = 0;
    int exceeded1 = 0;
    int exceeded2 = 0;
};

enum class ParentLabels { Parents, MaleFemale };

// Evaluates the offspring's first candidate pair locus by locus against the tolerance, writes the
// trace block and fills offsetsAsParent1 / offsetsAsParent2 of the two parents.
PairEvaluation evaluatePair(TextWriter& out, ParentageData& data, const Individual& offspring,
                            int maxOffsetTolerance, int tokenLength,
                            ParentLabels labels = ParentLabels::Parents);

// The same without touching the parents: the offsets of the two parents are returned instead. A
// writer that discards its text gets none formatted.
struct PairOffsets {
    std::array<int, MaxLoci> parent1{};
    std::array<int, MaxLoci> parent2{};
};
PairEvaluation evaluatePairOffsets(TextWriter& out, const ParentageData& data, const Individual& offspring,
                                   int maxOffsetTolerance, int tokenLength, ParentLabels labels,
                                   PairOffsets& offsets);

// Stores the offsets of an evaluation into the first pair's parents.
void storePairOffsets(ParentageData& data, const Individual& offspring, const PairOffsets& offsets);

enum class AllocationClass { TwoCollected, CollectedUncollected, TwoUncollected };
AllocationClass allocationClass(int candidateCount, int exceeded1, int exceeded2);
const char* allocationClassLabel(AllocationClass c);

enum class SexedAllocationClass { CMCF, CMUCF, UCMCF, UCMUCF };
SexedAllocationClass sexedAllocationClass(int candidateCount, int exceededMale, int exceededFemale);
const char* sexedAllocationClassLabel(SexedAllocationClass c);

}  // namespace kivra
