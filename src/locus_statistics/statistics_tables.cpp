#include "locus_statistics/statistics_tables.h"

#include <sstream>

namespace kivra {
namespace {

std::string cell(const std::optional<double>& value) {
    return value ? formatDouble(*value) : std::string();
}

void row(TextWriter& out, const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) line += (c ? "\t" : "") + cells[c];
    out.text(line + "\n");
}

template <typename Write>
std::string toText(Write write, const std::vector<GenotypeSetStatistics>& sets) {
    std::ostringstream text;
    TextWriter out(text);
    write(out, sets);
    return text.str();
}

}  // namespace

const std::vector<std::string>& locusStatisticsColumns() {
    static const std::vector<std::string> columns = {
        "genotypes", "locus", "k",     "n",    "missing", "Ho",   "He",      "PIC",
        "NE_1P",     "NE_2P", "NE_PP", "NE_I", "NE_SI",   "HW_p", "HW_test", "F_null"};
    return columns;
}

void writeLocusStatisticsTable(TextWriter& out, const std::vector<GenotypeSetStatistics>& sets) {
    row(out, locusStatisticsColumns());
    for (const GenotypeSetStatistics& set : sets) {
        for (const LocusStatistics& l : set.loci)
            row(out, {set.name, l.locus, std::to_string(l.k), std::to_string(l.n), std::to_string(l.missing),
                      cell(l.Ho), cell(l.He), cell(l.PIC), cell(l.NE_1P), cell(l.NE_2P), cell(l.NE_PP),
                      cell(l.NE_I), cell(l.NE_SI), cell(l.HW_p), testName(l.HW_test), cell(l.F_null)});
        const CombinedStatistics& c = set.combined;
        row(out, {set.name, "combined", cell(c.k), std::to_string(c.n), std::to_string(c.missing), cell(c.Ho),
                  cell(c.He), "", cell(c.NE_1P), cell(c.NE_2P), cell(c.NE_PP), cell(c.NE_I), cell(c.NE_SI),
                  "", "", ""});
    }
}

std::string locusStatisticsTable(const std::vector<GenotypeSetStatistics>& sets) {
    return toText(writeLocusStatisticsTable, sets);
}

void writeAlleleFrequencyTable(TextWriter& out, const std::vector<GenotypeSetStatistics>& sets) {
    row(out, {"genotypes", "locus", "size", "count", "frequency"});
    for (const GenotypeSetStatistics& set : sets)
        for (std::size_t l = 0; l < set.genotypes.size(); ++l) {
            const LocusGenotypes& g = set.genotypes[l];
            for (int a = 0; a < g.alleleCount(); ++a)
                row(out, {set.name, set.loci[l].locus, std::to_string(g.sizes[a]),
                          std::to_string(g.alleleCounts[a]), formatDouble(g.frequency(a))});
        }
}

std::string alleleFrequencyTable(const std::vector<GenotypeSetStatistics>& sets) {
    return toText(writeAlleleFrequencyTable, sets);
}

}  // namespace kivra
