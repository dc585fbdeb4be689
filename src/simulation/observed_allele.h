#pragma once

#include "model/locus_model.h"
#include "simulation/random_source.h"

namespace kivra {

// The observed allele of a transmitted true allele at ladder position trueIndex, drawn from row
// trueIndex of the production matrix. Draws exactly one randomFraction() = u, then takes the
// first position k whose running total r[0] + ... + r[k] (summed in that order) reaches u and is not 0:
// positions of zero probability before the first non-zero one are skipped even when u is 0. When u
// exceeds the row's total, the last position of non-zero probability is taken (never one beyond the
// ladder). Returns a ladder position below model.alleleCount.
int drawObservedAllele(const LocusModel& model, int trueIndex, RandomSource& random);

}  // namespace kivra
