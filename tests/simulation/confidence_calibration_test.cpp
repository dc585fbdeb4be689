#include "simulation/confidence_calibration.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace kivra {
namespace {

// A named first member of an exact-pass pair (the second member declared uncollected).
struct Named {
    double lod;
    bool right;
};

ConfidenceCalibration lone(const std::vector<Named>& parents) {
    ConfidenceCalibration c(false);
    for (const Named& p : parents) {
        AllocationEvidence e;
        e.pass = 1;
        e.lod1 = p.lod;
        e.lod2 = -99.0;  // never read: the second member is not named
        c.add(e, {true, false}, {p.right, false});
    }
    return c;
}

const ConfidenceRow& row(const std::vector<ConfidenceRow>& rows, int pass, int role, ConfidenceScore score,
                         int level, int group = 0) {
    if (score == ConfidenceScore::Delta) group = AnyGroup;
    for (const ConfidenceRow& r : rows)
        if (r.pass == pass && r.role == role && r.score == score && r.group == group && r.level == level)
            return r;
    throw std::logic_error("no such row");
}

TEST(ConfidenceCalibration, TheLowestThresholdThatKeepsTheShareRight) {
    const struct {
        const char* what;
        std::vector<Named> parents;
        int level;
        std::optional<ScoreBin> critical;
        long long atOrAbove, right;
    } cases[] = {
        // From the top: 9.0 right (1/1), 8.0 wrong (1/2), 7..3 right (6/7 at 3.0), 2.0 wrong (6/8).
        {"80%: the share falls below at 2.0 for good",
         {{9, true}, {8, false}, {7, true}, {6, true}, {5, true}, {4, true}, {3, true}, {2, false}},
         80,
         300,
         7,
         6},
        {"95%: only the top score alone is right enough",
         {{9, true}, {8, false}, {7, true}, {6, true}, {5, true}, {4, true}, {3, true}, {2, false}},
         95,
         900,
         1,
         1},
        {"every named parent right: the lowest score", {{1.5, true}, {-2.25, true}}, 95, -225, 2, 2},
        {"the best one wrong: no threshold", {{4, false}, {3, true}}, 80, std::nullopt, 0, 0},
        {"no named parent", {}, 95, std::nullopt, 0, 0},
        // Ties in a hundredth are one threshold: 5.001 and 5.009 fall together.
        {"scores in one hundredth go together",
         {{5.009, true}, {5.001, false}, {4, true}},
         80,
         std::nullopt,
         0,
         0},
    };
    for (const auto& c : cases) {
        const auto rows = lone(c.parents).rows();
        const ConfidenceRow& r = row(rows, 1, 0, ConfidenceScore::Lod, c.level);
        EXPECT_EQ(r.critical, c.critical) << c.what;
        EXPECT_EQ(r.atOrAbove, c.atOrAbove) << c.what;
        EXPECT_EQ(r.rightAtOrAbove, c.right) << c.what;
        EXPECT_EQ(r.named, static_cast<long long>(c.parents.size())) << c.what;
        // Nothing is ever counted for the unnamed second member.
        EXPECT_EQ(row(rows, 1, 1, ConfidenceScore::Lod, c.level).named, 0) << c.what;
    }
}

TEST(ConfidenceCalibration, RolesPassesAndTheErrorLociOfTwoNamedParents) {
    ConfidenceCalibration c(false);
    AllocationEvidence both;
    both.pass = 2;
    both.lod1 = 1.0;
    both.lod2 = 2.0;
    both.delta = std::numeric_limits<double>::infinity();
    both.errorLoci = 1;
    both.definedLoci = 6;
    c.add(both, {true, true}, {true, false});
    AllocationEvidence secondOnly = both;
    secondOnly.lod2 = 3.0;
    // A pair whose first member is declared uncollected names its second member in the first column.
    c.add(secondOnly, {false, true}, {false, true});
    AllocationEvidence none;  // no candidate pair: nothing named
    c.add(none, {false, false}, {false, false});
    const auto rows = c.rows();
    const ConfidenceRow& first = row(rows, 2, 0, ConfidenceScore::Lod, 80);
    EXPECT_EQ(first.named, 2);
    EXPECT_EQ(first.critical, 100);  // 1.0 (right) and 3.0 (right, the second member)
    EXPECT_EQ(first.rightAtOrAbove, 2);
    const ConfidenceRow& second = row(rows, 2, 1, ConfidenceScore::Lod, 80);
    EXPECT_EQ(second.named, 1);
    EXPECT_FALSE(second.critical.has_value());  // 2.0, wrong
    EXPECT_EQ(row(rows, 1, 0, ConfidenceScore::Lod, 95).named, 0);
    EXPECT_EQ(row(rows, 2, 0, ConfidenceScore::Delta, 95).critical, InfiniteScoreBin);
    EXPECT_EQ(c.errorLoci(), 1);  // only the pair with two named parents
    EXPECT_EQ(c.definedLoci(), 6);
    EXPECT_EQ(rows.size(), 48u);  // 2 passes x 2 roles x 2 levels x (5 lod groups + delta)
}

TEST(ConfidenceCalibration, ParentsThatNeedMoreErrorsOrAreInATieHaveCriticalValuesOfTheirOwn) {
    // The same scores, right with no error, wrong with three: pooled, 80% would reach the wrong ones.
    ConfidenceCalibration c(true);
    for (int k = 0; k < 9; ++k) {
        AllocationEvidence e;
        e.pass = 2;
        e.lod1 = 5.0 + k;
        e.errors1 = k < 8 ? 0 : 4;  // the highest-scoring male needed four errors
        c.add(e, {true, false}, {k < 8, false});
    }
    const auto rows = c.rows();
    EXPECT_EQ(row(rows, 2, 0, ConfidenceScore::Lod, 80, 0).critical, 500);
    EXPECT_EQ(row(rows, 2, 0, ConfidenceScore::Lod, 80, 0).named, 8);
    EXPECT_FALSE(row(rows, 2, 0, ConfidenceScore::Lod, 80, 3).critical.has_value());  // 3 or more
    EXPECT_EQ(row(rows, 2, 0, ConfidenceScore::Lod, 80, 3).named, 1);
    EXPECT_EQ(row(rows, 2, 0, ConfidenceScore::Delta, 80).named, 9);
    AllocationEvidence tied;
    tied.pass = 1;
    tied.tied2 = 1;
    c.add(tied, {true, true}, {true, false});
    EXPECT_EQ(c.rows().size(), 48u);
    EXPECT_EQ(row(c.rows(), 1, 1, ConfidenceScore::Lod, 80, TiedGroup).named, 1);
    EXPECT_EQ(row(c.rows(), 1, 0, ConfidenceScore::Lod, 80, 0).named, 1);
}

}  // namespace
}  // namespace kivra
