#include "import/table_binning.h"

#include <algorithm>
#include <cmath>

#include "model/text_writer.h"

namespace kivra {
namespace {

std::string counted(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::vector<RawSizeCount> rawSizesAt(const GenotypeTable& t, std::size_t l) {
    std::map<double, int> copies;
    for (const auto& individual : t.individuals) {
        const RawGenotype& g = individual.genotypes[l];
        if (g.missing()) continue;
        ++copies[g.allele1];
        ++copies[g.allele2];
    }
    std::vector<RawSizeCount> sizes;
    for (const auto& [size, count] : copies) sizes.push_back({size, count});
    return sizes;
}

int givenUnit(const std::vector<std::pair<std::string, int>>& units, const std::string& locus) {
    for (const auto& [name, unit] : units)
        if (name == locus) return unit;
    return 0;
}

// Sets missing the genotypes of locus l that hold an ambiguous size and lists them.
void setAmbiguousMissing(GenotypeTable& t, std::size_t l, BinnedLocus& locus) {
    std::map<double, const BinnedSize*> ambiguous;
    for (const BinnedSize& b : locus.binning.sizes)
        if (b.ambiguous) ambiguous[b.raw] = &b;
    if (ambiguous.empty()) return;
    const int unit = locus.binning.unit;
    for (auto& individual : t.individuals) {
        RawGenotype& g = individual.genotypes[l];
        if (g.missing()) continue;
        for (double size : {g.allele1, g.allele2}) {
            const auto found = ambiguous.find(size);
            if (found == ambiguous.end()) continue;
            const int rung = found->second->binned;
            const int other = found->second->shift() > 0 ? rung - unit : rung + unit;
            const int copies = g.allele1 == g.allele2 ? 2 : 1;
            locus.ambiguous.push_back(
                {g.row, individual.id, size, copies, std::min(rung, other), std::max(rung, other)});
            if (copies == 2) break;
        }
        if (ambiguous.count(g.allele1) || ambiguous.count(g.allele2)) g = RawGenotype{0, 0, g.row};
    }
}

std::string shiftText(double shift) {
    return formatDouble(std::fabs(shift));
}

}  // namespace

Status binTable(const std::string& tablePath, const std::vector<std::pair<std::string, int>>& units,
                AmbiguousSizes ambiguous, GenotypeTable& t, std::vector<BinnedLocus>& binned) {
    binned.assign(t.locusNames.size(), BinnedLocus{});
    std::string refused;
    int refusedCalls = 0;
    for (std::size_t l = 0; l < t.locusNames.size(); ++l) {
        const std::string& name = t.locusNames[l];
        const std::vector<RawSizeCount> sizes = rawSizesAt(t, l);
        if (sizes.empty()) continue;
        BinnedLocus& locus = binned[l];
        locus.binning = chooseLadder(sizes, givenUnit(units, name));
        for (const BinnedSize& b : locus.binning.sizes) {
            if (b.ambiguous) continue;
            if (b.binned < 1)
                return Status::error("Binning locus " + name + " would move size " + formatDouble(b.raw) +
                                     " to " + std::to_string(b.binned) + ", which is not an allele size");
            locus.written[b.raw] = b.binned;
        }
        setAmbiguousMissing(t, l, locus);
        for (const AmbiguousCall& call : locus.ambiguous) {
            refused += "\n  " + ambiguousCallText(name, locus.binning.unit, call);
            ++refusedCalls;
        }
    }
    if (ambiguous == AmbiguousSizes::Refuse && refusedCalls > 0)
        return Status::error(tablePath + ": binning leaves " +
                             counted(refusedCalls, "genotype with a size", "genotypes with a size") +
                             " half way between two rungs of its ladder (--ambiguous refuse):" + refused +
                             "\nCorrect the sizes, give the unit with --unit LOCUS=U, or leave out "
                             "--ambiguous refuse to import these genotypes as missing");
    return {};
}

std::string binningReport(const std::vector<std::string>& locusNames,
                          const std::vector<BinnedLocus>& binned) {
    std::string text = "locus\traw size\tbinned size\tshift\tcount\trow\tindividual\n";
    for (std::size_t l = 0; l < binned.size(); ++l) {
        const std::string& name = locusNames[l];
        for (const BinnedSize& b : binned[l].binning.sizes) {
            if (!b.ambiguous) {
                text += name + "\t" + formatDouble(b.raw) + "\t" + std::to_string(b.binned) + "\t" +
                        formatDouble(b.shift()) + "\t" + std::to_string(b.count) + "\t\t\n";
                continue;
            }
            for (const AmbiguousCall& call : binned[l].ambiguous)
                if (call.size == b.raw)
                    text += name + "\t" + formatDouble(b.raw) + "\tmissing\t\t" +
                            std::to_string(call.copies) + "\t" + std::to_string(call.row) + "\t" + call.id +
                            "\n";
        }
    }
    return text;
}

std::string binningSummary(const std::string& locus, const BinnedLocus& binned) {
    const LocusBinning& b = binned.binning;
    std::string text = locus + ": unit " + std::to_string(b.unit);
    if (b.triedUnit > 0)
        text += " (in place of unit " + std::to_string(b.triedUnit) +
                ", which leaves sizes half way between rungs)";
    double least = 0, most = 0;
    for (const BinnedSize& s : b.sizes) {
        if (!s.moved() || s.ambiguous) continue;
        const double shift = std::fabs(s.shift());
        if (least == 0 || shift < least) least = shift;
        most = std::max(most, shift);
    }
    const int moved = b.movedSizes();
    if (moved == 0)
        text += ", no size moved";
    else
        text += ", " + counted(moved, "size", "sizes") + " moved by " + shiftText(least) +
                (formatDouble(least) == formatDouble(most) ? "" : " to " + shiftText(most));
    if (binned.ambiguous.empty()) return text;
    std::string listed;
    for (const BinnedSize& s : b.sizes) {
        if (!s.ambiguous) continue;
        std::vector<int> rows;
        for (const AmbiguousCall& call : binned.ambiguous)
            if (call.size == s.raw) rows.push_back(call.row);
        std::string rowText = rows.size() == 1 ? "row " : "rows ";
        for (std::size_t k = 0; k < rows.size(); ++k) rowText += (k ? ", " : "") + std::to_string(rows[k]);
        listed += (listed.empty() ? "" : "; ") + formatDouble(s.raw) + ", " + rowText;
    }
    return text + ", " + counted(b.ambiguousSizes(), "size", "sizes") + " ambiguous (" + listed +
           ") set missing";
}

std::string ambiguousCallText(const std::string& locus, int unit, const AmbiguousCall& call) {
    return "row " + std::to_string(call.row) + " (" + call.id + "), locus " + locus + ": size " +
           formatDouble(call.size) + " lies half way between " + std::to_string(call.lowerRung) + " and " +
           std::to_string(call.upperRung) + " on the ladder of unit " + std::to_string(unit);
}

}  // namespace kivra
