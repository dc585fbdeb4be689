#pragma once

#include <string>

#include "alleles/catalogue.h"
#include "model/parentage_data.h"
#include "model/status.h"

namespace kivra {

// The step of the ladder of a sorted catalogue row: the smallest non-zero difference between
// consecutive entries of the 100-entry row (zeros included, so a single size a gives a), or, when
// that difference does not divide every difference between consecutive sizes, their greatest common
// divisor. 0 for an empty row.
int ladderStep(const AlleleRow& row);

// Fills data.alleleLadder for loci 0 to locusCount - 1 from the sorted catalogue rows given (built
// over the files the run loads for its ladder). Per locus, with min and max the smallest and largest
// size and s the ladderStep of its row, so that every size of the row is on the ladder:
//  - an empty row gives an empty ladder (all 0; order n = 1 for the matrices);
//  - a row with a single size a gives the ladder [a];
//  - otherwise, with k = (max - min) / s: min - 2s, min - s, min + i s (i = 0 ... k), max + s, max + 2s,
//    leaving out the sizes that would be 0 or negative (the order counts the sizes kept).
// Refuses a ladder of more than 100 sizes: "The allele ladder of locus <name> would have more than
// 100 sizes", leaving the table as it was. Draws nothing.
Status buildAlleleLadder(ParentageData& data, const AlleleCatalogue& catalogue);

std::string ladderTooLongMessage(const std::string& locusName);

// buildAlleleLadder over the records a run loads before its first iteration. When one of its used loci
// is out of step (the stepping check then ends the run before any iteration) a ladder too long is not
// refused, so that the run reports the stepping failure; the table is then left as it was.
Status buildSetUpLadder(ParentageData& data, const AlleleCatalogue& catalogue);

}  // namespace kivra
