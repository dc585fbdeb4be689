#pragma once

#include <string>
#include <vector>

#include "alleles/catalogue.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

// Number of leading non-zero slots of a row, but at least 1.
int alleleCountOf(const AlleleRow& row);

// Smallest positive difference between adjacent sizes of a sorted row; 0 with fewer than two sizes.
int unitDistanceOf(const AlleleRow& row);

// Text written after a locus name: "(Unit distance = 2    <=>  Di)" ... or "(Unit distance = u )".
std::string unitDistancePhrase(int unitDistance);

// "(Di)", "(Tri)", "(Tetra)" or "(Other)".
std::string repeatLabel(int unitDistance);

// The step in which offsets are counted: the unit distance, or 1 when it is not positive.
inline int offsetStep(int unitDistance) {
    return unitDistance > 0 ? unitDistance : 1;
}

// Writes the stepping error report of every used locus over the sorted rows given and sets
// steppingError.
void checkStepping(ParentageData& data, const AlleleTable& rows, TextWriter& out);
inline void checkStepping(ParentageData& data, TextWriter& out) {
    checkStepping(data, data.catalogue.alleleValues, out);
}

// Distances between adjacent sizes of a sorted list of count sizes.
std::vector<int> allelicDistances(const int* sizes, int count);

// The stepping condition on sorted distinct sizes: the smallest distance is larger than one and every
// distance is a multiple of it. Fewer than two sizes pass.
bool sizesInStep(const int* sizes, int count);

}  // namespace kivra
