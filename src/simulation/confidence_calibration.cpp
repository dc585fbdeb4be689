#include "simulation/confidence_calibration.h"

namespace kivra {

void ConfidenceCalibration::add(const AllocationEvidence& e, std::array<bool, 2> named,
                                std::array<bool, 2> right) {
    if (e.pass != 1 && e.pass != 2) return;  // no candidate pair: no parent named
    const auto members = namedMembers(sexed_, named[0], named[1]);
    for (int role = 0; role < 2; ++role) {
        const int m = members[role];
        if (m < 0) continue;
        const double lod = m == 0 ? e.lod1 : e.lod2;
        for (Tally* t : {&lods_[e.pass - 1][role][e.group(m)].at(scoreBin(lod)),
                         &deltas_[e.pass - 1][role].at(scoreBin(e.delta))}) {
            ++t->named;
            if (right[m]) ++t->right;
        }
    }
    if (named[0] && named[1]) {
        errorLoci_ += e.errorLoci;
        definedLoci_ += e.definedLoci;
    }
}

ConfidenceRow ConfidenceCalibration::criticalRow(const Scores& scores, int level) {
    ConfidenceRow row;
    row.level = level;
    long long named = 0, right = 0;
    scores.forEachDescending([&](ScoreBin, const Tally& tally) { named += tally.named; });
    row.named = named;
    // From the highest score down, the named parents at or above each threshold; the lowest one that
    // keeps the share right at the level wins. Integer test: right / at >= level / 100.
    long long at = 0;
    scores.forEachDescending([&](ScoreBin bin, const Tally& tally) {
        at += tally.named;
        right += tally.right;
        if (100 * right >= static_cast<long long>(level) * at) {
            row.critical = bin;
            row.atOrAbove = at;
            row.rightAtOrAbove = right;
        }
    });
    return row;
}

std::vector<ConfidenceRow> ConfidenceCalibration::rows() const {
    std::vector<ConfidenceRow> rows;
    auto add = [&](const Scores& scores, int pass, int role, ConfidenceScore score, int group) {
        for (int level : ConfidenceLevels) {
            ConfidenceRow r = criticalRow(scores, level);
            r.pass = pass;
            r.role = role;
            r.score = score;
            r.group = group;
            rows.push_back(r);
        }
    };
    for (int pass = 1; pass <= 2; ++pass)
        for (int role = 0; role < 2; ++role)
            for (int group = 0; group < ParentGroups; ++group)
                add(lods_[pass - 1][role][group], pass, role, ConfidenceScore::Lod, group);
    for (int pass = 1; pass <= 2; ++pass)
        for (int role = 0; role < 2; ++role)
            add(deltas_[pass - 1][role], pass, role, ConfidenceScore::Delta, AnyGroup);
    return rows;
}

}  // namespace kivra
