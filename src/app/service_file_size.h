#pragma once

#include <optional>
#include <string>

#include "simulation/simulation_run.h"

namespace kivra {

// The size a simulation's "Service file.xls" would reach: one trace per pseudo-offspring, iteration
// and loci set, each listing every locus of the names-of-loci file (about 227 bytes and 76 per locus
// with three-digit alleles). Minimal subsets count every size from the start size up, as when no
// size reaches the criterion.
double estimatedServiceFileBytes(LociStrategy strategy, int locusCount, int startSize, int pseudoOffspring,
                                 int iterations);

// The line printed before a run whose service file is kept and would pass 1 GB; nothing below.
std::optional<std::string> serviceFileSizeNotice(LociStrategy strategy, int locusCount, int startSize,
                                                 int pseudoOffspring, int iterations);

}  // namespace kivra
