#pragma once

#include <string>
#include <vector>

#include "locus_statistics/locus_statistics.h"
#include "model/text_writer.h"

namespace kivra {

inline constexpr const char* LocusStatisticsFileName = "Locus statistics.tsv";
inline constexpr const char* AlleleFrequenciesFileName = "Allele frequencies.tsv";

// The header of the locus statistics table, tab-separated, without line end.
const std::vector<std::string>& locusStatisticsColumns();

// "Locus statistics.tsv": UTF-8, tab-separated, one header line, LF. One row per locus of every set, in
// file order, then the set's "combined" row; the first column names the set ("parents", "sample",
// "offspring"). A figure that cannot be given is an empty cell.
void writeLocusStatisticsTable(TextWriter& out, const std::vector<GenotypeSetStatistics>& sets);
std::string locusStatisticsTable(const std::vector<GenotypeSetStatistics>& sets);

// "Allele frequencies.tsv": per set, locus (in file order) and allele size (ascending), the copies
// counted and their share of the locus's defined copies.
void writeAlleleFrequencyTable(TextWriter& out, const std::vector<GenotypeSetStatistics>& sets);
std::string alleleFrequencyTable(const std::vector<GenotypeSetStatistics>& sets);

}  // namespace kivra
