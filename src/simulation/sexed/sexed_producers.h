#pragma once

#include <array>

#include "model/parentage_data.h"
#include "model/text_writer.h"
#include "simulation/drawn_genotypes.h"
#include "simulation/random_source.h"
#include "simulation/sexed/sexed_simulation_settings.h"

namespace kivra {

// Writes `count` pseudo-offspring lines of class c (none when count <= 0) from the loaded pool, with
// the production matrices in data.locusModels and ladder positions in every parent's cells: the male
// first, then the female, in the pseudo-offspring line format. Draws the male's slot, the female's
// slot, then the transmissions (male and female never coincide: no redraw).
void produceSexedClass(SexedClass c, int count, const ParentageData& data, RandomSource& random,
                       TextWriter& out);

// The four classes in order; the pseudo-offspring of class k will occupy the slots
// [classEnd[k - 1], classEnd[k]) after the pool (the first from uncollectedFemaleEnd).
std::array<int, SexedClassCount> produceSexedPseudoOffspring(const std::array<int, SexedClassCount>& counts,
                                                             const ParentageData& data, RandomSource& random,
                                                             TextWriter& out);

// The same draws kept as values, appended to drawn (started with two leading numbers per record: the
// male's and the female's slot).
void produceSexedClass(SexedClass c, int count, const ParentageData& data, RandomSource& random,
                       DrawnRecords& drawn);
std::array<int, SexedClassCount> produceSexedPseudoOffspring(const std::array<int, SexedClassCount>& counts,
                                                             const ParentageData& data, RandomSource& random,
                                                             DrawnRecords& drawn);

}  // namespace kivra
