#pragma once

#include <array>
#include <string>

#include "simulation/loci_set_figures.h"
#include "simulation/sexed/sexed_statistics.h"

namespace kivra {

// The figures of one loci set of a sexed simulation, from its decision series. Classes: "MC X FC",
// "MC X FU", "MU X FC", "MU X FU" by true origin, "CM + CF", "CM + UCF", "UCM + CF", "UCM + UCF" by
// the decision made (declared class), "all" for every pseudo-offspring. The correctness of
// allocations to a collected parent counts the males and the females together.
LociSetFigures sexedFigures(const SexedDecisionSeries& series, const SexedCorrectnessEstimates& estimates,
                            const std::array<int, SexedClassCount>& classCounts, int size, std::string loci);

}  // namespace kivra
