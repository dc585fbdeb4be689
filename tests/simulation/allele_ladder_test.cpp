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
