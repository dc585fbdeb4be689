#pragma once

#include <string>
#include <vector>

#include "simulation/loci_set_figures.h"
#include "simulation/nonsexed/nonsexed_statistics.h"

namespace kivra {

// The figures of one loci set of a non-sexed simulation, from its iterations and their summary.
// Classes: "C X C", "C X U", "U X U" by true origin, "2 C", "C + UC", "2 UC" by the decision made
// (declared class), "all" for every pseudo-offspring.
LociSetFigures nonSexedFigures(const std::vector<IterationValues>& iterations, const ClassCounts& counts,
                               const DecisionSummary& decisions, int size, std::string loci);

}  // namespace kivra
