#pragma once

#include <array>
#include <string>
#include <vector>

#include "allocation/allocation_passes.h"
#include "model/parentage_data.h"
#include "model/text_writer.h"

namespace kivra {

// The pedigree table a run writes on request: UTF-8, tab-separated, one header line, one row per
// offspring in file order, LF line ends, for scripts and spreadsheets. Identifiers and locus names
// whose bytes are not UTF-8 are taken as Latin-1 and written in UTF-8.
inline constexpr const char* PedigreeTableName = "Pedigree table.tsv";

// Columns: the offspring; the two parents of its first candidate pair (the male and the female in a
// sexed run), empty when uncollected, with the decision and the loci at which an error was assumed for
// each; the pass that found the pair ("exact": no error, "with errors"); the number of equally likely
// pairs (">5" past five); the natural log of the pair's likelihood; and delta, the difference to the
// log likelihood of the best other distinct pair in the same pass (0 for ties, empty when no other
// pair is possible); then lod_ of each parent, its score against an unsampled parent (parent_scores.h),
// empty when uncollected. As in the spreadsheet, the collected parent of a non-sexed pair with one
// uncollected parent comes first.
// With levels (per offspring and parent column), two more columns: parent1_confidence and
// parent2_confidence (male_, female_), "95%", "80%" or empty.
void writePedigreeTable(TextWriter& out, const ParentageData& data, const PairLayout& layout,
                        const std::vector<OffspringEvaluation>& evaluations,
                        const std::vector<std::array<std::string, 2>>* levels = nullptr);

}  // namespace kivra
