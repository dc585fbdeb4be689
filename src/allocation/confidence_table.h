#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/status.h"

namespace kivra {

// The critical values a simulation finds for the confidence in allocated parents, and the facts of
// the simulation an allocation must match to use them. Written by the simulations as the tidy file
// "Confidence.tsv" (UTF-8, tab-separated, one header line, one row per pass, parent role, score and
// level; the facts repeated on every row), read back by `allocate --confidence`.
inline constexpr const char* ConfidenceTableName = "Confidence.tsv";

// Scores are compared in hundredths: a score s is at or above a critical value c when
// floor(100 s) >= 100 c (up to the rounding of decimal fractions). An infinite score (delta with no
// other pair) is above every finite value.
using ScoreBin = long long;
inline constexpr ScoreBin InfiniteScoreBin = 1'000'000'000'000LL;
ScoreBin scoreBin(double score);

enum class ConfidenceScore { Lod, Delta };
inline constexpr std::array<int, 2> ConfidenceLevels{95, 80};  // percent, the strict level first

// The lod critical values are found apart for groups of parents: by the number of loci at which an
// error had to be assumed for them (0, 1, 2, 3 or more), and the parents in a tie - an equally likely
// pair puts another parent in their place. A parent that needs several errors, or one of a tie, is
// rarely the true one and would otherwise borrow the confidence of the others. Delta's are found for
// all parents together (AnyGroup): delta alone.
inline constexpr int ParentGroups = 5;
inline constexpr int TiedGroup = 4;
inline constexpr int AnyGroup = -1;
inline int parentGroup(int errorLoci, bool tied) {
    if (tied) return TiedGroup;
    return errorLoci < TiedGroup - 1 ? errorLoci : TiedGroup - 1;
}

struct ConfidenceRow {
    int pass = 1;  // AllocationPass: 1 "exact", 2 "with errors"
    int role = 0;  // 0: parent1 (male), 1: parent2 (female)
    ConfidenceScore score = ConfidenceScore::Lod;
    int group = AnyGroup;  // the group of the parents (lod), or AnyGroup (delta)
    int level = 95;
    std::optional<ScoreBin> critical;  // none: no threshold gives the level
    long long named = 0;               // named parents of the pass and role in the simulation
    long long atOrAbove = 0;           // ... whose score is at or above the critical value
    long long rightAtOrAbove = 0;      // ... of which the true parent
};

struct ConfidenceTable {
    bool sexed = false;
    std::vector<std::string> loci;  // the loci in use, in locus order
    int tolerance = 0;
    bool parental = true;               // the collected parents were real ones
    std::array<double, 2> collected{};  // per role: the size of the parents it is drawn from
    double errorRate = 0.0;             // 1 - the focal probability of the production model
    long long errorLoci = 0;            // pseudo-offspring given two collected parents: loci with
    long long definedLoci = 0;          // an assumed error, loci scored
    std::vector<ConfidenceRow> rows;

    // The row of a pass, role, score, group of parents and level, or null.
    const ConfidenceRow* find(int pass, int role, ConfidenceScore score, int group, int level) const;
};

std::string confidenceTableText(const ConfidenceTable& table);

// Reads a table written by confidenceTableText; a damaged file is refused with a message naming the
// file, the line and the value.
Status readConfidenceTable(const std::string& path, ConfidenceTable& table);

// "parent1", "parent2", "male", "female".
const char* roleName(bool sexed, int role);

}  // namespace kivra
