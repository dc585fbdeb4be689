#pragma once

#include "model/text_writer.h"
#include "simulation/sexed/sexed_run_facts.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// "CORRECTNESS STATISTICS PER ITERATION :" and what "Correct" means.
void writeDetailedLegend(TextWriter& out);

// The block of iteration i of the detailed iterations file, from the stored per-iteration values.
void writeDetailedIteration(TextWriter& out, int iteration, const SexedDecisionSeries& series,
                            const SexedRunFacts& facts);

}  // namespace kivra
