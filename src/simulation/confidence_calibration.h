#pragma once

#include <array>

#include "allocation/confidence_table.h"
#include "allocation/parent_scores.h"
#include "simulation/score_tallies.h"

namespace kivra {

// Gathers, over the iterations of a simulation, every named parent with its score and whether it is
// the true parent, then finds the critical values of the confidence levels.
//
// A parent is named when the allocation gives it as collected; a parent declared uncollected is not
// named, takes no confidence level and does not count, whatever its true origin. A named parent is
// right when it is the pseudo-offspring's true parent; one named in place of a true parent that was
// not collected (the pseudo-offspring of the classes with uncollected parents) is wrong. The
// pseudo-offspring of every class count, in the proportions the simulation produces them.
class ConfidenceCalibration {
  public:
    explicit ConfidenceCalibration(bool sexed) : sexed_(sexed) {}

    // One pseudo-offspring: its evidence and, per member of its first candidate pair, whether the
    // allocation named it (collected) and whether it is the true parent.
    void add(const AllocationEvidence& e, std::array<bool, 2> named, std::array<bool, 2> right);

    // The critical value of each pass, role, score (lod per group of parents, delta for all) and level: the
    // smallest threshold such that, among the named parents scoring at or above it, the share that
    // are right is at least the level.
    // Scores are counted in hundredths (scoreBin); no row has a critical value when no threshold
    // reaches the level.
    std::vector<ConfidenceRow> rows() const;

    long long errorLoci() const { return errorLoci_; }
    long long definedLoci() const { return definedLoci_; }

  private:
    using Tally = ScoreTallies::Tally;
    using Scores = ScoreTallies;
    static ConfidenceRow criticalRow(const Scores& scores, int level);

    bool sexed_;
    std::array<std::array<std::array<Scores, ParentGroups>, 2>, 2> lods_;  // [pass][role][parent group]
    std::array<std::array<Scores, 2>, 2> deltas_;                          // [pass][role]
    long long errorLoci_ = 0;
    long long definedLoci_ = 0;
};

}  // namespace kivra
