#include "allocation/confidence_levels.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "allocation/parent_scores.h"
#include "model/text_writer.h"

namespace kivra {
namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) text += (text.empty() ? "" : ",") + n;
    return text;
}

std::string percent(double share) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f%%", 100.0 * share);
    return text;
}

double candidateCount(const ParentageData& data, int begin, int end) {
    double n = 0;
    for (int slot = begin; slot < end; ++slot)
        if (!data.at(slot).isSeparator()) n += 1;
    return n;
}

std::string parentsText(double n, bool sexed, int role) {
    const std::string what = !sexed      ? "collected parents"
                             : role == 0 ? "collected males"
                                         : "collected females";
    return formatDouble(n) + " " + what;
}

// The level of a named parent's score in its pass, column and group of parents, strictest first.
std::string levelOf(const ConfidenceTable& t, int pass, int role, int group, double lod) {
    for (int level : ConfidenceLevels) {
        const ConfidenceRow* r = t.find(pass, role, ConfidenceScore::Lod, group, level);
        if (r && r->critical && scoreBin(lod) >= *r->critical) return std::to_string(level) + "%";
    }
    return "";
}

// Whether the allocation's share of loci with an assumed error is above the simulation's by more
// than chance makes likely (two proportions, more than three standard errors apart).
bool moreErrorsThanSimulated(long long k1, long long n1, long long k2, long long n2) {
    if (n1 <= 0 || n2 <= 0) return false;
    const double p1 = static_cast<double>(k1) / static_cast<double>(n1);
    const double p2 = static_cast<double>(k2) / static_cast<double>(n2);
    const double p = static_cast<double>(k1 + k2) / static_cast<double>(n1 + n2);
    const double se =
        std::sqrt(p * (1 - p) * (1.0 / static_cast<double>(n1) + 1.0 / static_cast<double>(n2)));
    return se > 0 && (p1 - p2) / se > 3.0;
}

}  // namespace

Status loadConfidenceTable(const std::string& source, ConfidenceTable& table, std::string& path) {
    std::error_code ec;
    path = std::filesystem::is_directory(source, ec)
               ? (std::filesystem::path(source) / ConfidenceTableName).string()
               : source;
    if (!std::filesystem::exists(path, ec))
        return Status::error("No critical values of confidence: " + path +
                             " does not exist (run the simulation of this study first)");
    return readConfidenceTable(path, table);
}

Status checkConfidenceMatch(const ConfidenceTable& t, const std::string& path, const ParentageData& data,
                            const RunSettings& s, const std::vector<std::string>& loci,
                            std::vector<std::string>& warnings) {
    const std::string refused = "The simulation of " + path + " does not fit this allocation: ";
    auto mode = [](bool sexed) { return sexed ? std::string("sexed") : std::string("non-sexed"); };
    if (t.sexed != s.sexed)
        return Status::error(refused + "it is " + mode(t.sexed) + ", the allocation " + mode(s.sexed) + ".");
    if (t.loci != loci)
        return Status::error(refused + "it used the loci " + joined(t.loci) + ", the allocation uses " +
                             joined(loci) + ".");
    if (t.tolerance != s.maxOffsetTolerance)
        return Status::error(refused + "it used the maximal offset tolerance " + std::to_string(t.tolerance) +
                             ", the allocation uses " + std::to_string(s.maxOffsetTolerance) + ".");
    const std::array<double, 2> counts =
        s.sexed ? std::array<double, 2>{candidateCount(data, 0, data.parentEnd),
                                        candidateCount(data, data.parentEnd, data.femaleEnd)}
                : std::array<double, 2>{candidateCount(data, 0, data.parentEnd),
                                        candidateCount(data, 0, data.parentEnd)};
    for (int role = 0; role < (s.sexed ? 2 : 1); ++role) {
        if (t.collected[role] == counts[role]) continue;
        if (t.parental)
            return Status::error(refused + "it was run on " + parentsText(t.collected[role], s.sexed, role) +
                                 ", the allocation has " + parentsText(counts[role], s.sexed, role) + ".");
        warnings.push_back("The simulation of " + path + " assumed " +
                           parentsText(t.collected[role], s.sexed, role) + ", the allocation has " +
                           parentsText(counts[role], s.sexed, role) +
                           ": its critical values are used as they are.");
    }
    return {};
}

ConfidenceOutcome confidenceLevels(const ConfidenceTable& t, const ParentageData& data,
                                   const PairLayout& layout,
                                   const std::vector<OffspringEvaluation>& evaluations) {
    ConfidenceOutcome out;
    out.levels.resize(evaluations.size());
    std::array<std::array<long long, 3>, 2> parents{};  // per level: offspring with 2, 1, 0 parents at it
    long long errorLoci = 0, definedLoci = 0;
    for (std::size_t k = 0; k < evaluations.size(); ++k) {
        const Individual& o = data.at(layout.offspringBegin + static_cast<int>(k));
        const PairEvaluation& e = evaluations[k].evaluation;
        const bool paired = o.candidateCount > 0;
        const auto members = namedMembers(layout.sexed, paired && !e.exceeded1, paired && !e.exceeded2);
        std::array<int, 2> atLevel{};  // per level, the parents at or above it
        const AllocationEvidence evidence = allocationEvidence(data, o, evaluations[k].offsets, layout.sexed);
        for (int role = 0; role < 2; ++role) {
            if (members[role] < 0) continue;
            const double lod = members[role] == 0 ? o.parentLod1 : o.parentLod2;
            const std::string level = levelOf(t, o.candidatePass, role, evidence.group(members[role]), lod);
            out.levels[k][role] = level;
            if (level == "95%") ++atLevel[0];
            if (!level.empty()) ++atLevel[1];
        }
        for (int l = 0; l < 2; ++l) ++parents[l][2 - atLevel[l]];
        if (members[0] >= 0 && members[1] >= 0) {
            errorLoci += evidence.errorLoci;
            definedLoci += evidence.definedLoci;
        }
    }
    const std::string total = std::to_string(evaluations.size());
    for (int l = 0; l < 2; ++l)
        out.report.push_back("With " + std::to_string(ConfidenceLevels[l]) +
                             "% confidence: " + std::to_string(parents[l][0]) + " of " + total +
                             " offspring have both parents, " + std::to_string(parents[l][1]) +
                             " one parent, " + std::to_string(parents[l][2]) + " none");
    const std::string model = "the simulation's error model changes " + percent(t.errorRate) + " of alleles";
    if (definedLoci == 0) {
        out.report.push_back("Loci with an assumed error: no offspring was given two collected parents (" +
                             model + ")");
        return out;
    }
    const double share = static_cast<double>(errorLoci) / static_cast<double>(definedLoci);
    std::string line =
        "Loci with an assumed error, offspring given two collected parents: " + percent(share) + " (" +
        std::to_string(errorLoci) + " of " + std::to_string(definedLoci) + ")";
    if (t.definedLoci > 0) {
        const double simulated = static_cast<double>(t.errorLoci) / static_cast<double>(t.definedLoci);
        line += "; in the simulation " + percent(simulated) + " (" + std::to_string(t.errorLoci) + " of " +
                std::to_string(t.definedLoci) + ")";
        if (moreErrorsThanSimulated(errorLoci, definedLoci, t.errorLoci, t.definedLoci))
            out.warnings.push_back("The allocation assumed an error at more loci than its simulation (" +
                                   percent(share) + " against " + percent(simulated) +
                                   "): the simulation's error model may understate the errors, and the "
                                   "confidence levels may be optimistic.");
    }
    out.report.push_back(line + "; " + model);
    return out;
}

}  // namespace kivra
