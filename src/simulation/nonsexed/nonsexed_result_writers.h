#pragma once

#include <string>
#include <vector>

#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/nonsexed/nonsexed_simulation_settings.h"
#include "simulation/nonsexed/nonsexed_statistics.h"

namespace kivra {

// A locus of the current loci set as the result files name it.
struct UsedLocus {
    std::string name;
    int unitDistance = 0;
};

// The settings of a run with the values derived from them, as the result files show them.
struct NonSexedRunFacts {
    const NonSexedSimulationSettings* settings = nullptr;
    std::string collectedParentsFile;  // the real file, or the generated pseudo-collected parents
    int collectedCount = 0;            // nC
    double p = 0;                      // proportion of (pseudo-)collected parents
    ClassCounts counts;                // real class counts
    ClassCounts adjusted;              // decide which summary blocks show values
    bool lastCombinationOnly = false;  // cumulative sequence: the files describe its last step

    const NonSexedSimulationSettings& s() const { return *settings; }
    bool hasUncollected() const { return settings->uncollectedEstimate != 0; }
};

// Global results file.
void writeGlobalResultsHeader(TextWriter& out, const NonSexedRunFacts& facts,
                              const std::vector<UsedLocus>& loci);
void writeGlobalResultsIteration(TextWriter& out, int iteration, const GlobalPairOutcomes& values);
void writeGlobalResultsEnd(TextWriter& out, const PairSummary& summary);

// Partial results file of one class.
void writePartialResultsHeader(TextWriter& out, const NonSexedRunFacts& facts, OriginClass originClass);
void writePartialResultsIteration(TextWriter& out, int iteration, OriginClass originClass,
                                  const PairOutcomes& values);
void writePartialResultsEnd(TextWriter& out, OriginClass originClass, const PairSummary& summary);

// Summary, written after the last iteration of a loci set.
void writeSummary(TextWriter& out, const NonSexedRunFacts& facts, const std::vector<UsedLocus>& loci,
                  const std::vector<IterationValues>& iterations, const DecisionSummary& summary);

// Detailed summary: the parameters when the run starts, then one block per iteration.
void writeDetailedSummaryHeader(TextWriter& out, const NonSexedRunFacts& facts,
                                const std::vector<UsedLocus>& loci);
void writeDetailedSummaryIteration(TextWriter& out, int iteration, const ClassCounts& counts,
                                   const IterationValues& values);

// Service file: the catalogue the ladder was built from and the ladder, every locus slot.
void writeServiceHeader(TextWriter& out, const AlleleTable& catalogue, const AlleleTable& ladder,
                        int locusCount);

// "Choice of loci:", two tabs, each name followed by two blanks, then the line end. The global header
// of a choice or a sequence follows it with an empty line; a subset's line stands alone.
void writeChoiceOfLociLine(TextWriter& out, const std::vector<UsedLocus>& loci);

// Sequence results file of the cumulative sequence.
struct SequenceRow {
    double pairAllocations = 0, oneCollected = 0, noneCollected = 0, collectedProportion = 0;
    double anyCorrect = 0, collectedCorrect = 0, uncollectedCorrect = 0;
};
SequenceRow sequenceRow(const DecisionSummary& summary);
void writeSequenceHeader(TextWriter& out, const NonSexedRunFacts& facts);
void writeSequenceStep(TextWriter& out, int step, const std::vector<UsedLocus>& loci);
void writeSequenceTable(TextWriter& out, const std::vector<SequenceRow>& rows);

}  // namespace kivra
