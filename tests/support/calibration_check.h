#pragma once

#include <array>
#include <string>

#include "support/known_pedigree.h"

namespace kivra::test {

// How many named parents a rule flags at a level, and how many of those are the true parents.
struct LevelTally {
    long long flagged = 0;
    long long right = 0;
    double share() const { return flagged ? static_cast<double>(right) / static_cast<double>(flagged) : 0.0; }
};

// The figures of one or more allocations with confidence levels, against the known truth. Levels are
// cumulative: a parent at 95% counts at 80% too. Index 0 is 95%, 1 is 80%.
struct CalibrationTally {
    long long offspring = 0;
    long long named = 0;                // parents named as collected
    long long namedRight = 0;           // ... that are the true parents
    std::array<LevelTally, 2> lod{};    // the allocation's confidence column
    std::array<LevelTally, 2> delta{};  // delta alone, at the simulation's critical delta values
    // Per level: offspring with both parents, one, none at the level (the confidence column).
    std::array<std::array<long long, 3>, 2> offspringWith{};
    // Collected parents named in place of a true parent that was not sampled, and of those the ones
    // flagged at 95% (the confidence column).
    long long namedForUnsampled = 0;
    long long namedForUnsampledFlagged = 0;
    long long populations = 0;
    long long errorWarnings = 0;  // populations whose allocation warned of more errors than simulated

    void add(const CalibrationTally& other);
};

// Reads a pedigree table written with --confidence and the Confidence.tsv it used, and tallies every
// named parent against the true parents. Throws std::runtime_error on a malformed table.
CalibrationTally tallyCalibration(const std::string& pedigreeTable, const std::string& confidenceFile,
                                  const KnownPedigree& truth, bool sexed);

// One population of the design: its files in `folder`, the matching parental simulation with
// `iterations` (seeded by the design), the allocation with --confidence, all by the kivra-cli at
// `cli`, and the tally. The simulation's error model is the design's error rate unless modelErrorRate
// is given (0 or 0.02). Throws std::runtime_error with kivra-cli's message when a run fails.
CalibrationTally calibratePopulation(const PedigreeDesign& design, int iterations, const std::string& cli,
                                     const std::string& folder, int threads = 2, double modelErrorRate = -1);

// Whether a share right is at least `level` within its binomial margin: right >= n level -
// z sqrt(n level (1 - level)), z = 2.326 (one-sided 1%).
bool atLeastWithinMargin(const LevelTally& t, double level);

}  // namespace kivra::test
