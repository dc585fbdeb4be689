#pragma once

#include <cstdint>
#include <string>

#include "locus_statistics/locus_statistics.h"

namespace kivra {

// A short table of a set for the terminal: a title line, aligned columns (locus, k, n, missing, Ho, He,
// PIC, NE_1P, NE_PP, HW_p, F_null and the flags of each locus), the combined row, then lines saying
// which loci are flagged and how HW_p was tested. Lines end with LF.
std::string terminalTable(const GenotypeSetStatistics& set, std::uint32_t seed);

}  // namespace kivra
