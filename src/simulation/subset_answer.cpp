#include "simulation/subset_answer.h"

#include <algorithm>
#include <cstdio>

#include "model/text_writer.h"

namespace kivra {
namespace {

// Two significant digits: enough to say how far a mean can be trusted.
std::string roughly(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2g", value);
    return text;
}

std::string lociCount(int size) {
    return std::to_string(size) + (size == 1 ? " locus" : " loci");
}

std::string correctnessLine(double correct, const std::optional<double>& se, int iterations) {
    std::string line = "correct decisions: " + formatDouble(correct);
    if (se)
        line += ", standard error " + roughly(*se) + " over " + std::to_string(iterations) + " iterations";
    else
        line += " (one iteration: no standard error)";
    return line;
}

}  // namespace

std::vector<std::string> subsetAnswerLines(const SubsetAnswer& a) {
    if (a.sizes.empty()) return {"no subset was run: the start size is above the number of loci"};
    std::vector<std::string> lines;
    if (!a.minimal) {
        lines.push_back("best subset of each size (correct decisions over all allocation decisions):");
        for (const SizeSummary& s : a.sizes) {
            std::string line = lociCount(s.size) + ": " + formatDouble(s.bestCorrect);
            if (s.bestSe) line += " (standard error " + roughly(*s.bestSe) + ")";
            lines.push_back(line + " " + s.bestLoci);
        }
        return lines;
    }
    const std::string criterion = formatDouble(a.criterion);
    const auto answer =
        std::find_if(a.sizes.begin(), a.sizes.end(), [](const SizeSummary& s) { return s.answer; });
    if (answer != a.sizes.end()) {
        std::string first =
            "smallest number of loci reaching " + criterion + ": " + std::to_string(answer->size);
        if (answer->size == a.startSize && a.startSize > 1)
            first += " or fewer (the run started at " + lociCount(a.startSize) + ")";
        else
            first += " (correct decisions over all allocation decisions)";
        lines.push_back(first);
        lines.push_back("best subset: " + answer->bestLoci);
        lines.push_back(correctnessLine(answer->bestCorrect, answer->bestSe, a.iterations));
        lines.push_back(std::to_string(answer->reaching) + " of the " + std::to_string(answer->subsets) +
                        " subsets of " + lociCount(answer->size) + " reach " + criterion);
        return lines;
    }
    const SizeSummary* best = &a.sizes.front();
    std::uint64_t tried = 0;
    for (const SizeSummary& s : a.sizes) {
        tried += s.subsets;
        if (s.bestCorrect > best->bestCorrect) best = &s;
    }
    lines.push_back("no subset reaches " + criterion + "; the best of " + lociCount(best->size) + " gives " +
                    formatDouble(best->bestCorrect));
    lines.push_back("best subset: " + best->bestLoci);
    lines.push_back(correctnessLine(best->bestCorrect, best->bestSe, a.iterations));
    lines.push_back("0 of the " + std::to_string(tried) + " subsets tried reach " + criterion);
    return lines;
}

}  // namespace kivra
