#pragma once

#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/sexed/sexed_run_facts.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// The results of the summary file after the iterations of a run over one loci set. The file ends
// after the last line without a line end.
void writeSummaryResults(TextWriter& out, const SexedDecisionSeries& series,
                         const SexedCorrectnessEstimates& e, const SexedRunFacts& facts);

// Subsets runs: the loci list, the definitions and (minimal subsets) the success criterion, written
// after the parameter block and the class distribution.
void writeSubsetsSummaryLoci(TextWriter& out, const ParentageData& data, bool minimal);
void writeSubsetsSummaryDefinitions(TextWriter& out, bool minimal, double criterion);
void writeSubsetsSummarySizeBanner(TextWriter& out, int k);
void writeSubsetsSummaryChoiceLine(TextWriter& out, const ParentageData& data);
void writeSubsetsSummaryRows(TextWriter& out, const SexedDecisionSeries& series,
                             const SexedCorrectnessEstimates& e);
void writeSubsetsSuccessLine(TextWriter& out, double criterion, int k);

}  // namespace kivra
