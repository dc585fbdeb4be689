#pragma once

#include <string>

#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// Fills data.alleleLadder for loci 0 to locusCount - 1 from the sorted catalogue rows given (built
// over the files the run loads for its ladder). Per locus, with min and max the smallest and largest
// size and s the smallest non-zero difference between consecutive entries of the 100-entry row:
//  - an empty row gives an empty ladder (all 0; order n = 1 for the matrices);
//  - a row with a single size a gives the ladder [a];
//  - otherwise, with k = (max - min) / s: min - 2s, min - s, min + i s (i = 0 ... k), max + s, max + 2s,
//    leaving out the sizes that would be 0 or negative (the order counts the sizes kept).
// Refuses a ladder of more than 100 sizes: "The allele ladder of locus <name> would have more than
// 100 sizes", leaving the table as it was. Draws nothing.
Status buildAlleleLadder(ParentageData& data, const AlleleCatalogue& catalogue);

std::string ladderTooLongMessage(const std::string& locusName);

}  // namespace kivra
