#pragma once

#include <vector>

#include "alleles/catalogue.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/sexed/sexed_run_facts.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// Sequence results file of a cumulative run: title, parameters and the column heads of the steps.
void writeSequenceHeader(TextWriter& out, const SexedSimulationSettings& s, const SexedRunFacts& facts);
// Step s with the names of its loci in increasing order of cumulative index.
void writeSequenceStepLine(TextWriter& out, const ParentageData& data, const LociChoice& loci, int step);
// The table of every step, after the last one.
void writeSequenceTable(TextWriter& out, const std::vector<SequenceRow>& rows);

// Ladder trace of one locus in the service file: its sorted catalogue row, the step of its ladder
// (ladderStep of the row), the smallest and the largest allele, then
// the ladder row (or a note that the locus is not selected).
void writeLadderTrace(TextWriter& out, const AlleleRow& catalogue, const AlleleRow& ladder);

}  // namespace kivra
