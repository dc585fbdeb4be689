#pragma once

#include <string>
#include <vector>

#include "model/text_writer.h"
#include "simulation/nonsexed/nonsexed_result_writers.h"

namespace kivra {

// The files of the subset strategies (all subsets, minimal subsets).

// Global results file: its header, written once when the run starts.
void writeSubsetGlobalHeader(TextWriter& out, const NonSexedRunFacts& facts);

// Summary: parameters, loci, class distribution and definitions, written once when the run starts.
void writeSubsetSummaryHeader(TextWriter& out, const NonSexedRunFacts& facts);

// "*****************" k "loci" "**********************" and an empty line; the matrices file has one
// more leading star, the summary 27 on each side.
enum class BannerFile { Results, Matrices, Summary };
void writeSizeBanner(TextWriter& out, BannerFile file, int size);

// "Choice of loci :" of the summary, with the subset's names each followed by two blanks; no empty line
// after it.
void writeSummaryChoiceOfLoci(TextWriter& out, const std::vector<UsedLocus>& loci);

// The summary rows of one subset after its iterations.
void writeSubsetSummaryRows(TextWriter& out, const DecisionSummary& summary);

// "Your success criteria (" C ") has been reached with" k "loci."
void writeSuccessLine(TextWriter& out, double criterion, int size);

}  // namespace kivra
