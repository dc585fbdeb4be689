#include "allocation/pedigree_table.h"

#include <cmath>
#include <string>

#include "allocation/parent_scores.h"
#include "model/utf8_text.h"

namespace kivra {
namespace {

struct ParentColumns {
    std::string id;
    bool collected = false;
    std::string errorLoci;
    std::string lod;
};

ParentColumns parentColumns(const ParentageData& data, const Individual& o, int member,
                            const std::array<int, MaxLoci>& offsets) {
    ParentColumns p;
    p.id = asUtf8(data.at(o.candidatePairs[member]).id);
    p.collected = true;
    for (int l = 0; l < data.locusCount; ++l) {
        if (offsets[l] == 0) continue;  // as the spreadsheet counts the errors
        if (!p.errorLoci.empty()) p.errorLoci += ',';
        p.errorLoci += asUtf8(data.locusNames[l]);
    }
    p.lod = formatDouble(member == 0 ? o.parentLod1 : o.parentLod2);
    return p;
}

std::string delta(const Individual& o) {
    const double d = pairDelta(o);
    return std::isinf(d) ? "" : formatDouble(d);
}

}  // namespace

void writePedigreeTable(TextWriter& out, const ParentageData& data, const PairLayout& layout,
                        const std::vector<OffspringEvaluation>& evaluations,
                        const std::vector<std::array<std::string, 2>>* levels) {
    const std::string first = layout.sexed ? "male" : "parent1";
    const std::string second = layout.sexed ? "female" : "parent2";
    out.text("offspring\t" + first + "\t" + second + "\t" + first + "_decision\t" + second + "_decision\t" +
             first + "_error_loci\t" + second +
             "_error_loci\tpass\tequally_likely_pairs\tlog_likelihood\tdelta\tlod_" + first + "\tlod_" + second +
             (levels ? "\t" + first + "_confidence\t" + second + "_confidence" : std::string()) + "\n");
    for (std::size_t k = 0; k < evaluations.size(); ++k) {
        const Individual& o = data.at(layout.offspringBegin + static_cast<int>(k));
        const PairEvaluation& e = evaluations[k].evaluation;
        const bool paired = o.candidateCount > 0;
        const auto members = namedMembers(layout.sexed, paired && !e.exceeded1, paired && !e.exceeded2);
        const std::array<int, MaxLoci>* offsets[2] = {&evaluations[k].offsets.parent1,
                                                      &evaluations[k].offsets.parent2};
        ParentColumns p[2];
        for (int role = 0; role < 2; ++role)
            if (members[role] >= 0) p[role] = parentColumns(data, o, members[role], *offsets[members[role]]);
        const ParentColumns& p1 = p[0];
        const ParentColumns& p2 = p[1];
        std::string row = asUtf8(o.id) + "\t" + p1.id + "\t" + p2.id + "\t" +
                          (p1.collected ? "collected" : "uncollected") + "\t" +
                          (p2.collected ? "collected" : "uncollected") + "\t" + p1.errorLoci + "\t" +
                          p2.errorLoci + "\t";
        if (o.candidateCount == 0) {
            row += "\t0\t\t";
        } else {
            row += o.candidatePass == static_cast<int>(AllocationPass::NoError) ? "exact" : "with errors";
            row += "\t" + (o.tooManyPairs ? std::string(">5") : std::to_string(o.candidateCount / 2));
            row += "\t" + formatDouble(std::log(o.candidateLikelihood)) + "\t" + delta(o);
        }
        row += "\t" + p1.lod + "\t" + p2.lod;
        if (levels && k < levels->size()) row += "\t" + (*levels)[k][0] + "\t" + (*levels)[k][1];
        out.text(row + "\n");
    }
}

}  // namespace kivra
