#include "import/allele_binning.h"

#include <gtest/gtest.h>

namespace kivra {
namespace {

std::vector<RawSizeCount> sizesOf(std::initializer_list<double> sizes) {
    std::vector<RawSizeCount> out;
    for (double s : sizes) out.push_back({s, 1});
    return out;
}

TEST(BestUnit, TheLargestUnitThatExplainsTheSizes) {
    // Smaller units can fit as well: 150, 156, 168 lie 6 and 12 apart, which 2 and 3 also divide,
    // yet 6 must win.
    const struct {
        std::vector<RawSizeCount> sizes;
        int unit;
    } cases[] = {
        {sizesOf({150, 152, 156, 158}), 2},         {sizesOf({150, 153, 159, 162}), 3},
        {sizesOf({150, 154, 162, 166}), 4},         {sizesOf({151.8, 155.9, 160.2, 164.1, 172.3}), 4},
        {sizesOf({100, 105, 115, 120}), 5},         {sizesOf({150, 156, 168}), 6},
        {sizesOf({201.7, 204.2, 205.9, 208.1}), 2},
    };
    for (const auto& c : cases) EXPECT_EQ(bestUnit(c.sizes), c.unit) << c.sizes.front().size;
}

TEST(BinOnLadder, AnchorsSoThatTheFewestSizesMove) {
    // Unit 4: 150, 154, 158 sit on the ladder of anchor 2 (150 mod 4); 157 and 163 move.
    const LocusBinning b = binOnLadder(sizesOf({150, 154, 157, 158, 163}), 4);
    EXPECT_EQ(b.anchor, 2);
    const int binned[] = {150, 154, 158, 158, 162};
    for (std::size_t k = 0; k < b.sizes.size(); ++k) EXPECT_EQ(b.sizes[k].binned, binned[k]) << k;
    EXPECT_EQ(b.sizes[2].shift(), 1);
    EXPECT_EQ(b.sizes[4].shift(), -1);
    EXPECT_EQ(b.movedSizes(), 2);
    EXPECT_EQ(b.ambiguousSizes(), 0);
}

TEST(BinOnLadder, FractionalSizesMoveToTheNearestRung) {
    const LocusBinning b = binOnLadder(sizesOf({151.8, 155.9, 160.2}), 4);
    EXPECT_EQ(b.anchor, 0);
    EXPECT_EQ(b.sizes[0].binned, 152);
    EXPECT_EQ(b.sizes[1].binned, 156);
    EXPECT_EQ(b.sizes[2].binned, 160);
    EXPECT_NEAR(b.sizes[0].shift(), 0.2, 1e-9);
    // Even a shift of 0.2 counts as a move.
    EXPECT_EQ(b.movedSizes(), 3);
}

TEST(BinOnLadder, HalfAUnitAwayIsAmbiguous) {
    // 157 lies between the rungs 156 and 158 of unit 2.
    const LocusBinning even = binOnLadder(sizesOf({150, 152, 154, 157}), 2);
    EXPECT_EQ(even.ambiguousSizes(), 1);
    EXPECT_TRUE(even.sizes[3].ambiguous);
    EXPECT_EQ(even.movedSizes(), 0);
    const LocusBinning tetra = binOnLadder(sizesOf({150.5, 154, 158}), 4);
    EXPECT_EQ(tetra.ambiguousSizes(), 0);  // 0.5 of a unit of 4 moves to 150
    const LocusBinning wide = binOnLadder(sizesOf({152, 156, 158}), 4);
    EXPECT_EQ(wide.ambiguousSizes(), 1);
}

TEST(ChooseLadder, AUnitThatLeavesSizesAmbiguousGivesWayOnlyToALadderThatMovesFewer) {
    const std::vector<RawSizeCount> offByOne =
        sizesOf({400, 404, 408, 409, 412, 414, 416, 420, 421, 424, 428, 431, 432, 436, 440});
    const struct {
        const char* what;
        std::vector<RawSizeCount> sizes;
        int given, unit, triedUnit, moved, ambiguous;
    } cases[] = {
        // A tetranucleotide ladder with three sizes one base pair off and 414 half way: a unit of 2
        // moves fewer sizes but loses the three, units of 3 and 5 lose none but move nearly all.
        {"tetra", offByOne, 0, 4, 0, 3, 1},
        // 6 explains these as well as 3 but leaves 111 half way; 3 moves three sizes, none ambiguous.
        {"tri", sizesOf({106, 108, 110, 111, 117, 118}), 0, 3, 6, 3, 0},
        // A given unit stays, whatever it leaves ambiguous.
        {"given", sizesOf({106, 108, 110, 111, 117, 118}), 6, 6, 0, 3, 1},
        {"in step", sizesOf({150, 154, 158}), 0, 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const LocusBinning b = chooseLadder(c.sizes, c.given);
        EXPECT_EQ(b.unit, c.unit) << c.what;
        EXPECT_EQ(b.triedUnit, c.triedUnit) << c.what;
        EXPECT_EQ(b.movedSizes(), c.moved) << c.what;
        EXPECT_EQ(b.ambiguousSizes(), c.ambiguous) << c.what;
    }
    const LocusBinning tetra = chooseLadder(offByOne, 0);
    EXPECT_TRUE(tetra.sizes[5].ambiguous);  // 414
    EXPECT_EQ(tetra.sizes[3].binned, 408);
}

}  // namespace
}  // namespace kivra
