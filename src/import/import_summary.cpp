#include <cstdio>

#include "alleles/unit_distance.h"
#include "import/delimited_table.h"
#include "import/table_import.h"

namespace kivra {
namespace {

std::string padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

std::string joined(const std::vector<std::string>& items) {
    std::string text;
    for (std::size_t k = 0; k < items.size(); ++k) text += (k ? ", " : "") + items[k];
    return text;
}

std::string sizeList(const std::vector<int>& sizes) {
    std::string text;
    for (std::size_t k = 0; k < sizes.size(); ++k) text += (k ? " " : "") + std::to_string(sizes[k]);
    return text;
}

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

std::string importSummary(const ImportSettings& s, const ImportReport& r) {
    const int individuals = r.parents + r.offspring + r.unknownRole;
    std::string text = "Read " + s.table + " (" + delimiterName(r.delimiter) +
                       " separated): " + counted(individuals, "individual", "individuals");
    if (r.parents + r.offspring > 0) {
        text += " (" + std::to_string(r.parents) + " parents";
        if (r.males + r.females > 0)
            text += ": " + counted(r.males, "male", "males") + ", " + counted(r.females, "female", "females");
        if (r.offspring > 0) text += "; " + std::to_string(r.offspring) + " offspring";
        text += ")";
    }
    text += ", " + counted(static_cast<int>(r.loci.size()), "locus", "loci") + "\n";
    if (r.longTable) {
        text += "Long table (" + joined(r.longTableColumns) +
                "): one row per individual and locus, turned into one row per individual";
        if (!r.leftOutColumns.empty()) text += "; columns left out: " + joined(r.leftOutColumns);
        text += "\n";
    }
    if (r.noHeader) text += "No header row: loci named L1, L2, ... in column order\n";
    if (r.latin1) text += "Not UTF-8: read as Latin-1, written in UTF-8\n";
    text +=
        padded("locus", 16) + padded("missing", 9) + padded("sizes", 12) + padded("distinct", 9) + "unit\n";
    for (const ImportedLocus& l : r.loci) {
        const std::string range =
            l.sizes.empty() ? "-" : std::to_string(l.sizes.front()) + "-" + std::to_string(l.sizes.back());
        std::string unit = l.unit > 0 ? std::to_string(l.unit) : "-";
        if (l.binned) unit += " (binned)";
        if (!l.inStep) unit += " not in step";
        text += padded(l.name, 16) + padded(percent(l.missing, individuals), 9) + padded(range, 12) +
                padded(std::to_string(l.sizes.size()), 9) + unit + "\n";
    }
    for (const ImportedLocus& l : r.loci)
        if (l.binned) text += "Binned " + l.binningLine + "\n";
    if (!r.droppedLoci.empty()) text += "Left out loci: " + joined(r.droppedLoci) + "\n";
    if (!r.droppedParents.empty())
        text += "Left out " + std::to_string(r.droppedParents.size()) +
                " individuals lacking a genotype: " + joined(r.droppedParents) + "\n";
    text += "Alleles written with " + counted(r.digits, "digit", "digits") + "\n";
    text += "Wrote " + joined(r.writtenFiles) + "\n";
    return text;
}

std::vector<std::string> importWarnings(const ImportSettings& s, const ImportReport& r) {
    std::vector<std::string> warnings;
    for (const ImportedLocus& l : r.loci) {
        if (l.inStep) continue;
        std::string distances;
        for (int d : allelicDistances(l.sizes.data(), static_cast<int>(l.sizes.size())))
            distances += (distances.empty() ? "" : " ") + std::to_string(d);
        std::string w = "Warning: locus " + l.name +
                        (l.binned ? " is still not in step after binning" : " is not in step") + " (sizes " +
                        sizeList(l.sizes) + "; distances " + distances +
                        "): a run that uses it ends with the stepping error";
        w += l.binned ? "; leave it out with --drop-locus " + l.name
                      : "; bin the raw sizes with --bin or leave it out with --drop-locus " + l.name;
        warnings.push_back(w);
    }
    for (const ImportedLocus& l : r.loci)
        for (const AmbiguousCall& call : l.ambiguous)
            warnings.push_back("Set missing: " + ambiguousCallText(l.name, l.unit, call));
    if (r.incompleteUnknownRole > 0)
        warnings.push_back(
            "Note: " + counted(r.incompleteUnknownRole, "individual lacks", "individuals lack") +
            " a genotype at some locus: " + s.outDir + "/" + ImportedGenotypesFile +
            " can serve as an offspring file, not as a parents file "
            "(--drop-incomplete-parents leaves them out)");
    return warnings;
}

}  // namespace kivra
