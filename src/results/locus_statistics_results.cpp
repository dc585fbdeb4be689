#include "results/locus_statistics_results.h"

#include <map>

#include "locus_statistics/locus_statistics.h"
#include "locus_statistics/statistics_tables.h"
#include "model/status.h"
#include "results/result_text.h"

namespace kivra::results {
namespace {

std::optional<double> numberOrEmpty(const std::string& cell, bool& bad) {
    if (cell.empty()) return std::nullopt;
    const auto value = parseNumber(cell);
    if (!value) bad = true;
    return value;
}

// A locus row waiting for its flags: they depend on the number of loci of its set.
struct PendingFlags {
    std::size_t row;
    std::optional<double> hwP, fNull;
};

// The rows of the table below its header, grouped into sets; pending receives, per set, its loci to flag.
Status readLocusRows(const ResultText& file, const std::vector<std::string>& header,
                     std::map<std::string, std::size_t>& column, LocusStatisticsResults& out,
                     std::vector<std::vector<PendingFlags>>& pending) {
    for (std::size_t i = 1; i < file.lines.size(); ++i) {
        if (file.lines[i].empty()) continue;
        std::vector<std::string> cells = splitCells(file.lines[i]);
        if (cells.size() != header.size())
            return Status::error(malformedMessage(
                file, i + 1,
                std::to_string(cells.size()) + " cells for " + std::to_string(header.size()) + " columns"));
        const std::string& genotypes = cells[column["genotypes"]];
        if (out.sets.empty() || out.sets.back().genotypes != genotypes) {
            out.sets.push_back({genotypes, {}});
            pending.emplace_back();
        }
        const bool combined = cells[column["locus"]] == "combined";
        bool bad = false;
        LocusRow row{cells[column["locus"]], numberOrEmpty(cells[column["PIC"]], bad),
                     numberOrEmpty(cells[column["NE_PP"]], bad)};
        const auto hwP = numberOrEmpty(cells[column["HW_p"]], bad);
        const auto fNull = numberOrEmpty(cells[column["F_null"]], bad);
        if (bad) return Status::error(malformedMessage(file, i + 1, "a figure that is not a number"));
        cells.emplace_back();  // the flags, once the set's number of loci is known
        out.rows.push_back(std::move(cells));
        out.flaggedRows.push_back(false);
        if (combined) continue;
        out.sets.back().loci.push_back(row);
        pending.back().push_back({out.rows.size() - 1, hwP, fNull});
    }
    return {};
}

// The flags of every locus row, from its figures and the number of loci of its set.
void flagLoci(const std::vector<std::vector<PendingFlags>>& pending, LocusStatisticsResults& out) {
    for (std::size_t s = 0; s < out.sets.size(); ++s) {
        const int loci = static_cast<int>(out.sets[s].loci.size());
        for (std::size_t l = 0; l < pending[s].size(); ++l) {
            LocusStatistics figures;
            figures.HW_p = pending[s][l].hwP;
            figures.F_null = pending[s][l].fNull;
            const LocusFlags flags = locusFlags(figures, loci);
            LocusRow& row = out.sets[s].loci[l];
            row.nullAllele = flags.nullAllele;
            row.hardyWeinberg = flags.hardyWeinberg;
            out.flaggedRows[pending[s][l].row] = flags.any();
            out.rows[pending[s][l].row].back() = flagText(flags);
        }
    }
}

}  // namespace

Result<std::optional<LocusStatisticsResults>> readLocusStatistics(const std::string& projectFolder) {
    using Reading = Result<std::optional<LocusStatisticsResults>>;
    const auto file = readResultText(projectFolder + "/" + LocusStatisticsFileName);
    if (!file) return std::optional<LocusStatisticsResults>();
    if (file->lines.empty()) return Reading::error(file->name + " is empty.");
    const std::vector<std::string> header = splitCells(file->lines[0]);
    std::map<std::string, std::size_t> column;
    for (std::size_t c = 0; c < header.size(); ++c) column[header[c]] = c;
    for (const char* name : {"genotypes", "locus", "PIC", "NE_PP", "HW_p", "F_null"})
        if (!column.count(name))
            return Reading::error(malformedMessage(*file, 1, std::string("no column \"") + name + "\""));

    LocusStatisticsResults out;
    out.columns = header;
    out.columns.push_back("flags");
    std::vector<std::vector<PendingFlags>> pending;
    if (Status st = readLocusRows(*file, header, column, out, pending); !st) return st.failure();
    flagLoci(pending, out);
    return std::optional<LocusStatisticsResults>(std::move(out));
}

const std::vector<std::pair<LocusFigure, std::string>>& locusFigures() {
    static const std::vector<std::pair<LocusFigure, std::string>> figures{{LocusFigure::PIC, "PIC"},
                                                                          {LocusFigure::NE_PP, "NE_PP"}};
    return figures;
}

std::optional<double> figureOf(const LocusRow& row, LocusFigure figure) {
    return figure == LocusFigure::PIC ? row.PIC : row.NE_PP;
}

}  // namespace kivra::results
