#include "allocation/pedigree_table.h"

#include <cmath>
#include <string>

namespace kivra {
namespace {

struct ParentColumns {
    std::string id;
    bool collected = false;
    std::string errorLoci;
};

ParentColumns parentColumns(const ParentageData& data, const Individual& o, int member, bool exceeded,
                            const std::array<int, MaxLoci>& offsets) {
    ParentColumns p;
    if (o.candidateCount == 0 || exceeded) return p;
    p.id = data.at(o.candidatePairs[member]).id;
    p.collected = true;
    for (int l = 0; l < data.locusCount; ++l) {
        if (offsets[l] == 0) continue;  // as the spreadsheet counts the errors
        if (!p.errorLoci.empty()) p.errorLoci += ',';
        p.errorLoci += data.locusNames[l];
    }
    return p;
}

std::string delta(const Individual& o) {
    if (o.candidateCount > 2 || o.tooManyPairs) return "0";
    if (o.runnerUpLikelihood <= 0.0) return "";
    if (o.runnerUpLikelihood >= o.candidateLikelihood) return "0";
    return formatDouble(std::log(o.candidateLikelihood) - std::log(o.runnerUpLikelihood));
}

}  // namespace

void writePedigreeTable(TextWriter& out, const ParentageData& data, const PairLayout& layout,
                        const std::vector<OffspringEvaluation>& evaluations) {
    const std::string first = layout.sexed ? "male" : "parent1";
    const std::string second = layout.sexed ? "female" : "parent2";
    out.text("offspring\t" + first + "\t" + second + "\t" + first + "_decision\t" + second + "_decision\t" +
             first + "_error_loci\t" + second +
             "_error_loci\tpass\tequally_likely_pairs\tlog_likelihood\tdelta\n");
    for (std::size_t k = 0; k < evaluations.size(); ++k) {
        const Individual& o = data.at(layout.offspringBegin + static_cast<int>(k));
        const PairEvaluation& e = evaluations[k].evaluation;
        ParentColumns p1 = parentColumns(data, o, 0, e.exceeded1, evaluations[k].offsets.parent1);
        ParentColumns p2 = parentColumns(data, o, 1, e.exceeded2, evaluations[k].offsets.parent2);
        if (!layout.sexed && !p1.collected && p2.collected) std::swap(p1, p2);
        std::string row =
            o.id + "\t" + p1.id + "\t" + p2.id + "\t" + (p1.collected ? "collected" : "uncollected") + "\t" +
            (p2.collected ? "collected" : "uncollected") + "\t" + p1.errorLoci + "\t" + p2.errorLoci + "\t";
        if (o.candidateCount == 0) {
            row += "\t0\t\t";
        } else {
            row += o.candidatePass == static_cast<int>(AllocationPass::NoError) ? "exact" : "with errors";
            row += "\t" + (o.tooManyPairs ? std::string(">5") : std::to_string(o.candidateCount / 2));
            row += "\t" + formatDouble(std::log(o.candidateLikelihood)) + "\t" + delta(o);
        }
        out.text(row + "\n");
    }
}

}  // namespace kivra
