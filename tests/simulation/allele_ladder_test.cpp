#include "simulation/allele_ladder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/allele_rows.h"

namespace kivra {
namespace {

std::vector<int> ladderOf(const ParentageData& data, int locus) {
    std::vector<int> sizes;
    for (int v : data.alleleLadder[locus])
        if (v != 0) sizes.push_back(v);
    return sizes;
}

TEST(BuildAlleleLadder, SizesInUnitSteps) {
    struct Case {
        const char* name;
        std::vector<int> catalogue;  // sorted row
        std::vector<int> ladder;
    };
    std::vector<int> long100;
    for (int v = 100; v <= 100 + 95 * 2; v += 2) long100.push_back(v);
    std::vector<int> long100Ladder = {96, 98};
    for (int v : long100) long100Ladder.push_back(v);
    long100Ladder.push_back(292);
    long100Ladder.push_back(294);
    const std::vector<Case> cases = {
        {"a missing size inside the range", {100, 102, 106}, {96, 98, 100, 102, 104, 106, 108, 110}},
        {"the smallest difference is the step",
         {150, 154, 156, 162},
         {146, 148, 150, 152, 154, 156, 158, 160, 162, 164, 166}},
        {"a single size", {120}, {120}},
        {"an empty row", {}, {}},
        {"sizes that would be 0 or negative are left out", {2, 4, 8}, {2, 4, 6, 8, 10, 12}},
        {"smallest size one step above 0", {3, 6}, {3, 6, 9, 12}},
        {"exactly 100 sizes", long100, long100Ladder},
        // A drawn pool whose smallest difference (6) does not divide the other (8): step 2, their
        // greatest common divisor, so that 204 is on the ladder.
        {"the smallest difference does not divide the others",
         {196, 204, 210},
         {192, 194, 196, 198, 200, 202, 204, 206, 208, 210, 212, 214}},
        {"steps of 6 and 9 give 3", {100, 106, 115}, {94, 97, 100, 103, 106, 109, 112, 115, 118, 121}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ParentageData data;
        data.locusCount = 2;
        data.locusNames[0] = "L1";
        data.alleleLadder[0] = test::rowOf({1, 2, 3});  // left from an earlier build
        AlleleCatalogue catalogue;
        catalogue.alleleValues[0] = test::rowOf(c.catalogue);
        ASSERT_TRUE(buildAlleleLadder(data, catalogue).ok());
        EXPECT_EQ(ladderOf(data, 0), c.ladder);
        EXPECT_TRUE(ladderOf(data, 1).empty());
    }
}

TEST(LadderStep, SmallestDifferenceOrTheGreatestCommonDivisorOfTheDifferences) {
    struct Case {
        std::vector<int> row;
        int step;
    } cases[] = {
        {{}, 0},
        {{120}, 120},  // the difference to the empty slot after it
        {{100, 102, 106}, 2},
        {{150, 154, 156, 162}, 2},
        {{196, 204, 210}, 2},
        {{100, 108, 114, 126}, 2},
        {{100, 110, 125}, 5},
        {{101, 104, 111}, 1},
    };
    for (const Case& c : cases) {
        const AlleleRow row = test::rowOf(c.row);
        EXPECT_EQ(ladderStep(row), c.step) << ::testing::PrintToString(c.row);
        // Every size of the row is on its ladder.
        for (int size : c.row) EXPECT_EQ((size - c.row.front()) % c.step, 0);
    }
}

// The ladder of the records loaded before the first iteration: too long a ladder is refused when the
// loci are in step, and gives way to the stepping check when a locus in use is out of step.
TEST(BuildSetUpLadder, TooLongALadderOutOfStepIsLeftToTheSteppingCheck) {
    ParentageData data;
    data.locusCount = 1;
    data.locusNames[0] = "L1";
    data.locusUsed[0] = 1;
    AlleleCatalogue catalogue;
    catalogue.alleleValues[0] = test::rowOf({100, 102, 298});  // in step, 104 sizes
    EXPECT_EQ(buildSetUpLadder(data, catalogue).message(),
              "The allele ladder of locus L1 would have more than 100 sizes");
    catalogue.alleleValues[0] = test::rowOf({100, 104, 110, 304});  // 4 and 6: out of step
    const AlleleTable before = data.alleleLadder;
    EXPECT_TRUE(buildSetUpLadder(data, catalogue).ok());
    EXPECT_EQ(data.alleleLadder, before);
    data.locusUsed[0] = 0;
    EXPECT_FALSE(buildSetUpLadder(data, catalogue).ok()) << "a locus out of use is not checked";
}

TEST(BuildAlleleLadder, MoreThanOneHundredSizesAreRefused) {
    ParentageData data;
    data.locusCount = 2;
    data.locusNames[1] = "Big";
    AlleleCatalogue catalogue;
    catalogue.alleleValues[0] = test::rowOf({100, 102});
    catalogue.alleleValues[1] = test::rowOf({100, 102, 298});  // 96 ... 302: 104 sizes
    const AlleleTable before = data.alleleLadder;
    const Status status = buildAlleleLadder(data, catalogue);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.message(), "The allele ladder of locus Big would have more than 100 sizes");
    EXPECT_EQ(data.alleleLadder, before);
    catalogue.alleleValues[1] = test::rowOf({1, 9999});  // a step of 9998 keeps it short
    EXPECT_TRUE(buildAlleleLadder(data, catalogue).ok());
    EXPECT_EQ(ladderOf(data, 1), (std::vector<int>{1, 9999, 19997, 29995}));
}

}  // namespace
}  // namespace kivra
