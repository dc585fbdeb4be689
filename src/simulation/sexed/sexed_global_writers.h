#pragma once

#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/sexed/sexed_run_facts.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// Global results file: header of a run over one loci set (or of the last step of a cumulative run).
void writeGlobalHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts,
                       const ParentageData& data, bool cumulative);
// Short header of a run over subsets of loci (no tabs).
void writeGlobalSubsetsHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts);
void writeGlobalIterationLine(TextWriter& out, int iteration, const WeightedValues& v);
void writeGlobalSummaryRows(TextWriter& out, const SampleAccumulator<WeightedValueCount>& acc);

// Partial results file of one class.
void writePartialHeader(TextWriter& out, SexedClass c, bool cumulative);
void writePartialIterationLine(TextWriter& out, int iteration, const PairColumns& columns);
void writePartialSummaryRows(TextWriter& out, SexedClass c, const SampleAccumulator<PairColumnCount>& acc);

// Subsets runs: the banner of a size k, in the global, partial and transmission matrices files.
void writeGlobalSizeBanner(TextWriter& out, int k);
void writePartialSizeBanner(TextWriter& out, int k);
void writeMatricesSizeBanner(TextWriter& out, int k);
// "Choice of loci: " and the names of the subset.
void writeSubsetChoiceLine(TextWriter& out, const ParentageData& data);

}  // namespace kivra
