#include "locus_statistics/terminal_table.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "model/text_writer.h"

namespace kivra {
namespace {

// A share with three decimals.
std::string shown(const std::optional<double>& value, int decimals = 3) {
    if (!value) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, *value);
    const std::string shown = text;
    // A value that rounds to zero is shown without a sign.
    return shown.find_first_not_of("-0.") == std::string::npos && shown[0] == '-' ? shown.substr(1) : shown;
}

// A probability that may be very small (a product over loci, a p-value): three significant digits below
// 0.01.
std::string shownProbability(const std::optional<double>& value, int decimals = 3) {
    if (!value || *value == 0.0 || *value >= 0.01) return shown(value, decimals);
    char text[32];
    std::snprintf(text, sizeof text, "%.2e", *value);
    return text;
}

using Row = std::vector<std::string>;

std::string aligned(const std::vector<Row>& rows) {
    std::vector<std::size_t> widths;
    for (const Row& r : rows)
        for (std::size_t c = 0; c < r.size(); ++c) {
            if (widths.size() <= c) widths.resize(c + 1, 0);
            widths[c] = std::max(widths[c], r[c].size());
        }
    std::string text;
    for (const Row& r : rows) {
        std::string line;
        for (std::size_t c = 0; c < r.size(); ++c) {
            const std::string pad(widths[c] - r[c].size(), ' ');
            // The locus names and the flags read from the left, the figures line up on the right.
            const bool left = c == 0 || c + 1 == r.size();
            line += (c ? "  " : "") + (left ? r[c] + pad : pad + r[c]);
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        text += line + "\n";
    }
    return text;
}

}  // namespace

std::string terminalTable(const GenotypeSetStatistics& set, std::uint32_t seed) {
    const int loci = static_cast<int>(set.loci.size());
    std::string text = set.name + ": " + std::to_string(set.individuals) + " individuals (" + set.source +
                       "), " + std::to_string(loci) + (loci == 1 ? " locus" : " loci") + "\n";
    std::vector<Row> rows = {
        {"locus", "k", "n", "missing", "Ho", "He", "PIC", "NE_1P", "NE_PP", "HW_p", "F_null", "flags"}};
    std::vector<std::string> flagged;
    bool chiSquare = false;
    for (const LocusStatistics& l : set.loci) {
        const LocusFlags flags = locusFlags(l, loci);
        if (flags.any()) flagged.push_back(l.locus);
        std::string hw = shownProbability(l.HW_p, 4);
        if (l.HW_test == HardyWeinbergTest::ChiSquare) {
            hw += " c";
            chiSquare = true;
        }
        rows.push_back({l.locus, std::to_string(l.k), std::to_string(l.n), std::to_string(l.missing),
                        shown(l.Ho), shown(l.He), shown(l.PIC), shownProbability(l.NE_1P),
                        shownProbability(l.NE_PP), hw, shown(l.F_null), flagText(flags)});
    }
    const CombinedStatistics& c = set.combined;
    rows.push_back({"combined", shown(c.k, 1), std::to_string(c.n), std::to_string(c.missing), shown(c.Ho),
                    shown(c.He), "", shownProbability(c.NE_1P), shownProbability(c.NE_PP), "", "", ""});
    text += aligned(rows);

    const std::string threshold = formatDouble(hardyWeinbergFlagThreshold(loci));
    if (flagged.empty()) {
        text += "No locus flagged (F_null above 0.05, or HW_p below 0.05/" + std::to_string(loci) + " = " +
                threshold + ").\n";
    } else {
        text += "Flagged (F_null above 0.05, or HW_p below 0.05/" + std::to_string(loci) + " = " + threshold +
                "): ";
        for (std::size_t k = 0; k < flagged.size(); ++k) text += (k ? ", " : "") + flagged[k];
        text += "\n";
    }
    text += "HW_p: exact test by Markov chain (seed " + std::to_string(seed) + ")";
    if (chiSquare)
        text += "; c: chi-square test with pooled classes (loci of more than " +
                std::to_string(ExactTestMaxIndividuals) + " typed individuals)";
    text += ".\n";
    return text;
}

}  // namespace kivra
