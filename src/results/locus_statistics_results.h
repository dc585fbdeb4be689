#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/result.h"

namespace kivra::results {

// One locus of one set of individuals as "Locus statistics.tsv" gives it.
struct LocusRow {
    std::string locus;
    std::optional<double> PIC, NE_PP;
    bool nullAllele = false;     // F_null above 0.05
    bool hardyWeinberg = false;  // HW_p below 0.05 / number of loci of the set
    bool flagged() const { return nullAllele || hardyWeinberg; }
};

// The loci of one set ("parents", "sample", "offspring"), in file order.
struct LocusSet {
    std::string genotypes;
    std::vector<LocusRow> loci;
};

struct LocusStatisticsResults {
    std::vector<std::string> columns;            // the file's header, then "flags"
    std::vector<std::vector<std::string>> rows;  // every row of the file, then its flags ("F_null HW")
    std::vector<bool> flaggedRows;
    std::vector<LocusSet> sets;
};

inline constexpr const char* LocusStatisticsTitle = "Locus statistics";

// Reads "Locus statistics.tsv" of a project folder: nothing when the folder does not hold it, a
// failure when it is there but cannot be read.
Result<std::optional<LocusStatisticsResults>> readLocusStatistics(const std::string& projectFolder);

// The figures a chart of the loci can show, with their labels: "PIC", "NE_PP".
enum class LocusFigure { PIC, NE_PP };
const std::vector<std::pair<LocusFigure, std::string>>& locusFigures();
std::optional<double> figureOf(const LocusRow& row, LocusFigure figure);

}  // namespace kivra::results
